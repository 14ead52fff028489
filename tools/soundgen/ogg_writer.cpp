/*
 * Encodes two channels with libvorbis and writes the resulting Ogg pages straight to a file. The
 * three header packets go first, then the samples pass in blocks through analysis and bitrate
 * management into packets, which the Ogg stream gathers into pages. The encoder states build on
 * one another, so they are set up in order and cleared in reverse.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace soundgen {
namespace {
void WritePage(std::ofstream& f, const ogg_page& page) {
    f.write(reinterpret_cast<const char*>(page.header), page.header_len);
    f.write(reinterpret_cast<const char*>(page.body), page.body_len);
}
}  // namespace

bool WriteOgg(const std::filesystem::path& path, const std::vector<double>& left, const std::vector<double>& right,
              int rate, float quality) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Only vi has been set up at this point, so it is all that needs clearing. The output file has
    // already been opened and is left behind empty.
    if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x534e4447);  // a fixed serial keeps builds identical
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Flushing forces out pages that are not yet full, because Vorbis audio must begin on a fresh
    // page after the headers.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) WritePage(f, page);

    // If the channels differ in length, the longer one is cut to the shorter.
    const size_t frames = std::min(left.size(), right.size());
    constexpr size_t BLOCK = 1024;
    bool eos = false;
    bool ended = false;
    for (size_t at = 0; !eos;) {
        // For 2500 frames n runs 1024, 1024, 452 and then 0, which starts the ending.
        const size_t n = std::min(BLOCK, frames - at);
        if (n == 0) {
            if (ended) break;  // the encoder gave no end page: leave the loop anyway
            // Writing zero samples tells the encoder that the input is over, so it releases its
            // remaining blocks and marks the last packet.
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = static_cast<float>(left[at + i]);
                buffer[1][i] = static_cast<float>(right[at + i]);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        // One write may complete no block or several, so the encoder is drained before more input
        // is given.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Unlike the header flush, this waits for pages to fill, apart from the final one.
                while (ogg_stream_pageout(&os, &page) != 0) {
                    WritePage(f, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Stream errors stick, so a write that failed earlier in the loop still shows here.
    return static_cast<bool>(f);
}

}  // namespace soundgen
