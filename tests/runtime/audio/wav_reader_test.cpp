/*
 * Checks WAV parsing, decoding to 16-bit PCM and clip loading against sound files built in memory.
 * Small helpers append little-endian numbers and four-letter tags to a byte vector; the chunk
 * builders use them, and their chunks are then wrapped in a RIFF header. A good file goes through
 * Parse, and the same bytes then go to DecodePcm16 with the info it returned. The AudioClip tests
 * load whole clips, where a failure shows as a null clip and a logged error.
 */
#include "runtime/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "support/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF wants; bits above the sixteenth are dropped, so 0x12345 is written as 45
// 23.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Byte by byte: g++ 12 misreads range inserts into a growing vector as overflows.
void PutTag(Bytes& b, const char* tag) {
    // Reads exactly four characters, so a shorter tag has to bring its own padding, like the space
    // in "fmt ".
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
void Append(Bytes& b, const Bytes& more) {
    for (uint8_t v : more) b.push_back(v);
}

// The defaults describe plain 16-bit mono PCM at 22050 Hz, so a case states only what it changes.
// blockAlignDelta is added to the computed frame size to make the header contradict itself.
struct Layout {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int blockAlignDelta = 0;
    bool extensible = false;
};

Bytes FmtChunk(const Layout& l) {
    Bytes b;
    PutTag(b, "fmt ");
    // 40 is the 16 basic bytes plus 24 more: 2 for the extension's length, 2 for the bits, 4 for
    // the mask and 16 for the GUID.
    Put32(b, l.extensible ? 40 : 16);
    Put16(b, l.extensible ? 0xFFFE : l.tag);
    Put16(b, l.channels);
    Put32(b, l.rate);
    Put32(b, l.rate * l.channels * l.bits / 8);
    // Bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4. The division truncates, so 4-bit mono
    // gives 0 and 12-bit mono 1.
    Put16(b, static_cast<uint32_t>(l.channels * l.bits / 8 + l.blockAlignDelta));
    Put16(b, l.bits);
    if (l.extensible) {
        Put16(b, 22);
        Put16(b, l.bits);
        Put32(b, 0);
        Put16(b, l.tag);  // sub-format GUID starts with the plain format tag
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    return b;
}

// statedSize lets the header claim another length than the samples have. No pad byte is added
// after an odd number of bytes, so such a chunk belongs at the end of the file.
Bytes DataChunk(const Bytes& samples, std::optional<uint32_t> statedSize = std::nullopt) {
    Bytes b;
    PutTag(b, "data");
    Put32(b, statedSize.value_or(static_cast<uint32_t>(samples.size())));
    Append(b, samples);
    return b;
}

Bytes Riff(std::initializer_list<Bytes> chunks) {
    Bytes body;
    PutTag(body, "WAVE");
    for (auto& c : chunks) Append(body, c);
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<uint32_t>(body.size()));
    Append(b, body);
    return b;
}

Bytes Pcm16(std::initializer_list<int16_t> values) {
    Bytes b;
    for (int16_t v : values) Put16(b, static_cast<uint16_t>(v));
    return b;
}

Bytes OddListChunk() {
    Bytes b;
    PutTag(b, "LIST");
    // The stated size leaves the pad byte out: 3 is written although 4 bytes follow. A reader that
    // skips just 3 would look for the next chunk one byte early.
    Put32(b, 3);
    Append(b, {'a', 'b', 'c', 0});  // odd size: one pad byte follows
    return b;
}

TEST(WavReader, ReadsEveryStoredLayoutAsPcm16) {
    float half = 0.5f;
    Bytes floatBytes(4);
    std::memcpy(floatBytes.data(), &half, 4);
    struct Case {
        const char* name;
        Bytes file;
        int channels;
        int64_t frames;
        std::vector<int16_t> pcm;
    };
    // The expected values follow from scaling to 16 bits: an 8-bit 255 becomes (255 - 128) * 256 =
    // 32512, the 24-bit FF FF 7F keeps its top 16 bits as 32767, and 0.5 becomes 0.5 * 32768 =
    // 16384. In the last case three samples fill one stereo frame and half of another, so frames
    // is 1.
    const Case cases[] = {
        {"16-bit mono", Riff({FmtChunk({}), DataChunk(Pcm16({0, 1000, -32768}))}), 1, 3, {0, 1000, -32768}},
        {"8-bit is unsigned", Riff({FmtChunk({.bits = 8}), DataChunk({0, 128, 255})}), 1, 3, {-32768, 0, 32512}},
        {"24-bit stereo", Riff({FmtChunk({.channels = 2, .bits = 24}), DataChunk({0, 0, 0x80, 0xFF, 0xFF, 0x7F})}),
         2, 1, {-32768, 32767}},
        {"float 32", Riff({FmtChunk({.tag = 3, .bits = 32}), DataChunk(floatBytes)}), 1, 1, {16384}},
        {"extensible header", Riff({FmtChunk({.extensible = true}), DataChunk(Pcm16({7, -7}))}), 1, 2, {7, -7}},
        {"odd chunk before format is padded", Riff({OddListChunk(), FmtChunk({}), DataChunk(Pcm16({5}))}), 1, 1,
         {5}},
        {"data size of an unfinished recording", Riff({FmtChunk({}), DataChunk(Pcm16({1, 2}), 0xFFFFFFFF)}), 1, 2,
         {1, 2}},
        {"half frame at the end is dropped", Riff({FmtChunk({.channels = 2}), DataChunk(Pcm16({1, 2, 3}))}), 2, 1,
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto info = rt::WavReader::Parse(c.file, error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->frames, c.frames);
        EXPECT_EQ(rt::WavReader::DecodePcm16(c.file, *info), c.pcm);
    }
}

TEST(WavReader, BrokenFilesGiveAReasonAndNoClip) {
    Bytes riffOnly;
    PutTag(riffOnly, "RIFF");
    Put32(riffOnly, 4);
    PutTag(riffOnly, "AVI ");
    Bytes hugeChunk;
    PutTag(hugeChunk, "LIST");
    Put32(hugeChunk, 0x7FFFFFFF);
    Bytes shortFmt = FmtChunk({});
    // Byte 4 is the low byte of the chunk size, after the four tag bytes, so the header now claims
    // 14 instead of 16.
    shortFmt[4] = 14;
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    // The compressed case also has 4-bit samples and a frame size of 0, yet the message has to
    // name the encoding. The nine-channel case carries 18 bytes, one whole frame, so that only the
    // channel count is wrong.
    const Case cases[] = {
        {"not RIFF/WAVE", riffOnly, "not a RIFF/WAVE"},
        {"data first", Riff({DataChunk(Pcm16({1}))}), "before the format"},
        {"no format", Riff({OddListChunk()}), "no format chunk"},
        {"no data", Riff({FmtChunk({})}), "no data chunk"},
        {"short format", Riff({shortFmt}), "format chunk is too short"},
        {"compressed", Riff({FmtChunk({.tag = 2, .bits = 4}), DataChunk({1, 2})}), "unsupported encoding"},
        {"12-bit", Riff({FmtChunk({.bits = 12}), DataChunk({1, 2})}), "sample size"},
        {"no channels", Riff({FmtChunk({.channels = 0}), DataChunk({1, 2})}), "channel count"},
        {"nine channels", Riff({FmtChunk({.channels = 9}), DataChunk(Bytes(18))}), "channel count"},
        {"rate 0", Riff({FmtChunk({.rate = 0}), DataChunk({1, 2})}), "sample rate"},
        {"block size", Riff({FmtChunk({.blockAlignDelta = 2}), DataChunk({1, 2})}), "block size"},
        {"chunk past the end", Riff({FmtChunk({}), hugeChunk}), "past the end"},
        {"empty data", Riff({FmtChunk({}), DataChunk({})}), "no samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(rt::WavReader::Parse(c.file, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClip, BrokenOrMissingInputLogsOneErrorAndGivesNull) {
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "empty"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither WAV nor Ogg"},
        {"bad ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 30},
         "not an Ogg Vorbis"},
        {"bad wav", Riff({FmtChunk({.channels = 0}), DataChunk({1, 2})}), "channel count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one line below covers this load alone.
        testing_support::LogCapture log;
        EXPECT_EQ(rt::AudioClip::LoadBytes(c.name, c.bytes), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].channel, rt::LogChannel::Error);
        EXPECT_TRUE(log.Contains(std::string("'") + c.name + "'"));
        EXPECT_TRUE(log.Contains(c.reason)) << log.Lines()[0].text;
    }
    testing_support::LogCapture log;
    EXPECT_EQ(rt::AudioClip::LoadFile("no/such/clip.wav"), nullptr);
    EXPECT_TRUE(log.Contains("file not found"));
}

TEST(AudioClip, WavClipKnowsItsLength) {
    Bytes samples(2 * 2 * 11025);  // half a second of 16-bit stereo at 22.05 kHz
    const auto clip = rt::AudioClip::LoadBytes("tone", Riff({FmtChunk({.channels = 2}), DataChunk(samples)}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Format(), rt::AudioFormat::Wav);
    // Samples counts frames, not single values: 44100 bytes / 4 per frame = 11025.
    EXPECT_EQ(clip->Samples(), 11025);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Name(), "tone");
}

}  // namespace
