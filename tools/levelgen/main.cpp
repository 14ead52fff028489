// combyx-levels: makes, checks, solves and measures the game's level files.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/level_checker.h"
#include "game/board/level_data.h"
#include "game/board/level_generator.h"
#include "game/board/level_grader.h"
#include "game/board/level_solver.h"
#include "level_drawing.h"
#include "runtime/core/debug_log.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. Only a file that cannot be opened gives
// nullopt; an empty one gives an empty string.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Level files of a folder (sorted by name), or the one file given.
std::vector<fs::path> LevelFiles(const fs::path& where) {
    std::vector<fs::path> files;
    if (fs::is_directory(where)) {
        for (const auto& e : fs::directory_iterator(where))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        // The directory iterator promises no order, so sorting is what makes the output the same
        // from run to run.
        std::sort(files.begin(), files.end());
    } else {
        // A path that is not a folder is passed on without a look at its extension or whether it
        // exists; the caller finds out when it reads the file.
        files.push_back(where);
    }
    return files;
}

// A file that cannot be read and one that does not parse both come back as nullopt, so callers
// report them alike. Initialize runs here, before the solver, the grader or the drawing gets the
// level.
std::optional<Combyx::LevelData> Load(const fs::path& path) {
    const auto text = ReadFile(path);
    if (!text) return std::nullopt;
    auto level = Combyx::LevelData::Parse(*text, path.filename().string());
    if (level) level->Initialize();
    return level;
}

std::string LevelFileName(int level) {
    // Cuts the first seven characters, the length of "Levels/", so the resource path has to begin
    // with that folder.
    return Combyx::LevelData::GetResourcePathName(level).substr(std::string("Levels/").size()) + ".json";
}

// Writes one file per level and returns 0 only when every level was made and written. A single
// level that misses its plan is reported and skipped, while a failed group or a failed write ends
// the run at once and leaves the files written so far. A range with from above to writes nothing
// and returns 0.
int Generate(int from, int to, uint64_t seed, const fs::path& out, bool quiet) {
    // The error code keeps this from throwing; a folder that could not be made shows up below as a
    // file that cannot be written.
    std::error_code ec;
    fs::create_directories(out, ec);
    using Combyx::LevelGenerator;
    // Lobby levels are placed by grade within their group, so a group is made whole.
    std::map<int, std::vector<LevelGenerator::Level>> groups;
    int failures = 0;
    for (int level = from; level <= to; ++level) {
        std::optional<LevelGenerator::Level> made;
        if (level >= 1 && level <= LevelGenerator::LOBBY_LEVELS) {
            // Levels count from 1 and groups from 0: level 1 is slot 0 of group 0, and level
            // GROUP_LEVELS + 1 is slot 0 of group 1.
            const int group = (level - 1) / LevelGenerator::GROUP_LEVELS;
            // A group is made once, when its first requested level comes up, and kept for the
            // others. A range that touches only part of a group still costs the whole group, but
            // writes just the levels asked for.
            if (!groups.count(group)) {
                auto g = LevelGenerator::GenerateGroup(group, seed);
                if (!g) {
                    std::cerr << "group " << group + 1 << ": its levels could not all be made\n";
                    return 1;
                }
                groups[group] = std::move(*g);
            }
            made = groups[group][static_cast<size_t>((level - 1) % LevelGenerator::GROUP_LEVELS)];
        } else {
            made = LevelGenerator::Generate(level, seed);
        }
        if (!made) {
            std::cerr << "level " << level << ": no level met the plan\n";
            ++failures;
            continue;
        }
        const fs::path file = out / LevelFileName(level);
        std::ofstream f(file, std::ios::binary);
        f << made->text;
        // A stream keeps its failed state, so this one test covers both a file that did not open
        // and a write that was refused.
        if (!f) {
            std::cerr << file.string() << ": cannot write\n";
            return 1;
        }
        if (!quiet)
            std::printf("%s  cells=%d pieces=%d stones=%d extras=%d solutions=%llu nodes=%llu grade=%.2f\n",
                        file.filename().string().c_str(), made->cells, made->pieces, made->stones, made->extras,
                        static_cast<unsigned long long>(made->solutions),
                        static_cast<unsigned long long>(made->nodes), made->grade.grade);
    }
    return failures ? 1 : 0;
}

// Prints one line per fault and goes on to the next file, so one run lists the faults of a whole
// folder. A file that cannot be read counts as a fault too.
int Check(const fs::path& where, int stones) {
    Combyx::LevelChecker::Rules rules;
    rules.stoneTemplates = stones;
    int faults = 0;
    const auto files = LevelFiles(where);
    for (const auto& file : files) {
        const auto text = ReadFile(file);
        const std::string name = file.filename().string();
        if (!text) {
            std::cout << name << ": cannot read\n";
            ++faults;
            continue;
        }
        for (const auto& f : Combyx::LevelChecker::Check(*text, name, rules)) {
            std::cout << name << ": " << f << "\n";
            ++faults;
        }
    }
    // Only a folder can give an empty list. It counts as a failure, so that a mistyped folder does
    // not pass as a faultless one.
    if (files.empty()) {
        std::cout << where.string() << ": no level files\n";
        return 1;
    }
    return faults ? 1 : 0;
}

int Solve(const fs::path& file, uint64_t limit) {
    auto level = Load(file);
    if (!level) {
        std::cout << file.string() << ": not a level file\n";
        return 1;
    }
    Combyx::LevelSolver solver(*level);
    const auto r = solver.Solve(limit);
    // When the search stopped at the limit, the number is what was found up to then, not the
    // level's full count.
    std::cout << "solutions: " << r.solutions << (r.complete ? "" : " (limit reached)") << "\n";
    std::cout << "nodes: " << r.nodes << "\n";
    // Without a solution there is nothing to draw, and the exit code tells a script that the level
    // was not solved.
    if (r.solutions == 0) return 1;
    std::cout << levelgen::LevelDrawing::Draw(*level, r.solution);
    return 0;
}

// The column widths here are repeated in the row format below; change both together or the table
// no longer lines up.
int Stats(const fs::path& where) {
    std::printf("%-18s %5s %6s %6s %6s %9s %9s %6s %7s %7s %5s %5s\n", "level", "cells", "pieces", "stones",
                "extras", "solutions", "nodes", "forced", "pockets", "guesses", "depth", "grade");
    int bad = 0;
    for (const auto& file : LevelFiles(where)) {
        auto level = Load(file);
        if (!level) {
            std::printf("%-18s not a level file\n", file.filename().string().c_str());
            ++bad;
            continue;
        }
        int cells = 0, stones = 0, extras = 0;
        for (const auto& c : level->Grids) {
            // The tests give true or false, which add as 1 or 0.
            cells += c.IsNormal();
            stones += c.IsStone();
        }
        for (const auto& p : level->Pieces) extras += p.IsExtra();
        Combyx::LevelSolver solver(*level);
        // The row joins two separate runs over the same level: solutions and nodes come from the
        // solver, while forced, pockets, guesses, depth and grade come from the grader. The
        // "(budget)" mark speaks of the grader's run alone.
        const auto r = solver.Solve();
        const auto g = Combyx::LevelGrader::Rate(*level);
        std::printf("%-18s %5d %6zu %6d %6d %9llu %9llu %6d %7d %7.2f %5d %5.2f%s\n", file.filename().string().c_str(),
                    cells, level->Pieces.size(), stones, extras, static_cast<unsigned long long>(r.solutions),
                    static_cast<unsigned long long>(r.nodes), g.forced, g.regions, g.guesses, g.depth, g.grade,
                    g.complete ? "" : " (budget)");
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Parser warnings go to stderr unprefixed by the game's clock.
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Warning);

    CLI::App app{"Makes, checks, solves and measures level files."};
    // Exactly one command is required, which is why the last return below can take stats for
    // granted.
    app.require_subcommand(1);

    int from = 1, to = 1;
    uint64_t seed = 1;
    std::string out = "assets/Brevin/Tarvo/Resources/Levels";
    bool quiet = false;
    auto* gen = app.add_subcommand("generate", "Write levels FROM…TO made from SEED.");
    gen->add_option("--from", from, "first level")->required();
    gen->add_option("--to", to, "last level")->required();
    gen->add_option("--seed", seed, "seed; the same seed makes the same files")->required();
    gen->add_option("--out", out, "folder to write into")->capture_default_str();
    gen->add_flag("--quiet", quiet, "no line per level");

    // Three commands share this variable. Only one of them can be given in a run, so they cannot
    // overwrite each other's value.
    std::string target;
    int stones = Combyx::LevelGenerator::STONE_TEMPLATES;
    auto* check = app.add_subcommand("check", "Check a level file or every level of a folder.");
    check->add_option("path", target, "level file or folder")->required();
    check->add_option("--stone-templates", stones, "stone looks the board ships")->capture_default_str();

    uint64_t limit = 1000000;
    auto* solve = app.add_subcommand("solve", "Count a level's solutions and draw one.");
    solve->add_option("file", target, "level file")->required();
    solve->add_option("--limit", limit, "stop counting here")->capture_default_str();

    auto* stats = app.add_subcommand("stats", "One row per level of a folder.");
    stats->add_option("dir", target, "folder")->required();

    // The macro returns from main by itself after a help request or a parse error, so the code
    // below sees only valid arguments.
    CLI11_PARSE(app, argc, argv);
    if (*gen) return Generate(from, to, seed, out, quiet);
    if (*check) return Check(target, stones);
    if (*solve) return Solve(target, limit);
    return Stats(target);
}
