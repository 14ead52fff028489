#include "runtime/serial/nrbf_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A stream of `arrays` arrays of `length` null slots, each slot run written as one null-run
// record (a few bytes for any length): the first array is the root.
std::vector<uint8_t> NullArrays(int arrays, int32_t length) {
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    b.push_back(0);  // header: root id 1, header id -1, version 1.0
    i32(1);
    i32(-1);
    i32(1);
    i32(0);
    for (int a = 0; a < arrays; ++a) {
        b.push_back(7);  // binary array
        i32(a + 1);
        b.push_back(0);  // single-dimensional
        i32(1);          // rank
        i32(length);
        b.push_back(3);  // of a system class
        b.push_back(1);
        b.push_back('x');
        b.push_back(14);  // a run of nulls
        i32(length);
    }
    b.push_back(11);  // end
    return b;
}

}  // namespace

// Found by fuzzing: 30 bytes asked for 2^20 slots (25 MB); a 58 KB value could ask for 25 GB.
TEST(NrbfReader, AStreamMayNotAskForMoreValuesThanItsLengthAllows) {
    std::string error;
    const auto one = NullArrays(1, 1 << 20);
    EXPECT_FALSE(rt::NrbfReader::Read(one, error));
    EXPECT_NE(error.find("an array of 1048576 values is more than a stream of " + std::to_string(one.size()) +
                         " bytes may hold"),
              std::string::npos)
        << error;
    // The budget is for the whole stream, not per array.
    const auto many = NullArrays(100, 60'000);
    EXPECT_FALSE(rt::NrbfReader::Read(many, error));
    EXPECT_NE(error.find("may hold"), std::string::npos) << error;
    // What a real record needs stays well inside: a list of a few hundred levels in some KB, or
    // the allowance alone for a tiny stream.
    EXPECT_TRUE(rt::NrbfReader::Read(NullArrays(1, 512), error)) << error;
    EXPECT_TRUE(rt::NrbfReader::Read(NullArrays(1, 60'000), error)) << error;
}
