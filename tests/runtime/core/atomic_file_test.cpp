#include "runtime/core/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
struct AtomicFileTest : ::testing::Test {
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Nothing but the files named is left in the folder (no temporary file).
    size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    testing_support::TempDir temp{"atomic"};
    const fs::path dir = temp.Path();
};
}  // namespace

TEST_F(AtomicFileTest, WritesNewFilesAndReplacesOldOnesKeepingTheirMode) {
    const fs::path file = dir / "level.json";
    ASSERT_TRUE(rt::AtomicFile::Write(file, std::string("one\0two", 7)));
    EXPECT_EQ(Read(file), std::string("one\0two", 7));
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(rt::AtomicFile::Write(file, "three"));
    EXPECT_EQ(Read(file), "three");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_TRUE(rt::AtomicFile::Write(file, ""));
    EXPECT_EQ(Read(file), "");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, FailuresSayWhatAndLeaveTheTargetAndNoTemporaryFile) {
    // A folder where the file should be: the rename fails after the data was written.
    fs::create_directories(dir / "taken" / "inside");
    auto r = rt::AtomicFile::Write(dir / "taken", "data");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("taken"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    // A file where the folder should be (a read-only install looks the same to the caller).
    std::ofstream(dir / "blocker") << "keep";
    r = rt::AtomicFile::Write(dir / "blocker" / "level.json", "data");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(Read(dir / "blocker"), "keep");
    EXPECT_FALSE(rt::AtomicFile::Write(dir / "missing" / "level.json", "data"));
    EXPECT_EQ(Entries(), 2u);
}

// A child rewrites the file generation after generation and is killed at a random moment: the
// file is always one whole generation, never empty or cut.
TEST_F(AtomicFileTest, KilledWhileWritingLeavesOneWholeGeneration) {
    const fs::path file = dir / "record";
    auto content = [](int generation) { return std::to_string(generation) + ":" + std::string(200'000, 'a' + generation % 26); };
    ASSERT_TRUE(rt::AtomicFile::Write(file, content(0)));
    std::mt19937 random(7);
    int last = 0;
    for (int round = 0; round < 10; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = last + 1;; ++generation) rt::AtomicFile::Write(file, content(generation));
        }
        usleep(std::uniform_int_distribution<useconds_t>(2000, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string text = Read(file);
        const int generation = std::stoi(text.substr(0, text.find(':')));
        ASSERT_EQ(text, content(generation)) << "round " << round;
        EXPECT_GE(generation, last);
        last = generation;
        for (const auto& e : fs::directory_iterator(dir))  // the killed child's temporary file
            if (e.path() != file) fs::remove(e.path());
    }
}
