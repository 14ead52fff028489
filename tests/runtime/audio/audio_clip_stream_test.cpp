#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/clip_reader.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<float> ReadAll(rt::ClipReader& reader, int channels) {
    std::vector<float> out, block(size_t(4096 * channels));
    while (int got = reader.Read(block.data(), 4096)) out.insert(out.end(), block.begin(), block.begin() + got * channels);
    return out;
}

// Music loaded from a file keeps only its layout; each voice reads the file again, and hears
// what a clip holding the bytes plays.
TEST(AudioClip, AStreamFromAFileIsReadAgainForEachVoiceAndNotKept) {
    const fs::path source = fs::path(COMBYX_BINARY_DIR) / "generated/Resources/Sounds/music_intro.ogg";
    ASSERT_TRUE(fs::exists(source));
    testing_support::TempDir dir("combyx-stream");
    const fs::path file = dir / "tune.ogg";
    fs::copy_file(source, file, fs::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const auto fromFile = rt::AudioClip::LoadFile(file, rt::AudioLoadType::Streaming);
    const auto fromBytes = rt::AudioClip::LoadBytes("tune", bytes, rt::AudioLoadType::Streaming);
    ASSERT_TRUE(fromFile && fromBytes);
    EXPECT_TRUE(fromFile->IsStreamed());
    EXPECT_TRUE(fromFile->Encoded().empty());
    EXPECT_LT(fromFile->MemoryBytes(), bytes.size() / 10);
    EXPECT_EQ(fromFile->Samples(), fromBytes->Samples());
    auto a = rt::ClipReader::Open(fromFile), b = rt::ClipReader::Open(fromFile), c = rt::ClipReader::Open(fromBytes);
    ASSERT_TRUE(a && b && c);
    std::vector<float> half(size_t(fromFile->Channels()) * 1000);
    a->Read(half.data(), 1000);  // voices keep their own places
    const std::vector<float> heard = ReadAll(*b, fromFile->Channels());
    EXPECT_EQ(heard, ReadAll(*c, fromBytes->Channels()));
    EXPECT_EQ(heard.size(), size_t(fromFile->Samples()) * size_t(fromFile->Channels()));

    // The file gone: a voice that cannot read it is not started, and the Error names the clip.
    fs::remove(file);
    testing_support::LogCapture log;
    EXPECT_EQ(rt::ClipReader::Open(fromFile), nullptr);
    EXPECT_TRUE(log.Contains("'tune'"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(rt::ClipReader::Open(fromBytes), nullptr) << "a clip holding its bytes does not need the file";
}

}  // namespace
