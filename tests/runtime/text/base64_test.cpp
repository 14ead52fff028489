#include "runtime/text/base64.h"

#include <gtest/gtest.h>

namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64, Rfc4648VectorsEncodeAndDecode) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(rt::Base64::Encode(std::string_view(plain)), encoded);
        std::string error;
        auto decoded = rt::Base64::Decode(encoded, error);
        ASSERT_TRUE(decoded) << encoded << ": " << error;
        EXPECT_EQ(AsText(*decoded), plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(255 - i));
    const std::string text = rt::Base64::Encode(bytes);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    std::string error;
    auto decoded = rt::Base64::Decode(text, error);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
}

TEST(Base64, RejectsTextThatIsNotBase64) {
    const char* bad[] = {
        "Zg",        // missing padding
        "Zg=",       // length not a multiple of four
        "Zm9v\n",    // whitespace
        "Zm 9",      // space inside
        "Z===",      // too much padding
        "====",      // padding only
        "Zg==Zg==",  // padding in the middle
        "Zh==",      // stray bits before the padding
        "Zm9=",      // stray bits before one pad
        "Zm-v",      // URL-safe alphabet is not the standard one
        "Zm9v\xff\xff\xff\xff",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(rt::Base64::Decode(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
