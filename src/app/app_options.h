#pragma once
#include <optional>
#include <string>

#include "runtime/core/date_time.h"

namespace app {

// What the command line asks for.
struct AppOptions {
    bool headless = false;
    int frames = 0;  // headless: frames to step (0: until the game quits)
    bool debug = false;
    std::string dataDir;
    std::string lang;
    std::string country;
    // The board sandbox: one play board with a level, played by hand.
    bool sandbox = false;
    int level = 1;
    int place = 0;           // headless sandbox: pieces to put on their places first
    bool hint = false;       // headless sandbox: show a hint first
    bool hold = false;       // headless sandbox: hold a piece over the board
    bool night = false;      // sandbox: the night board
    int sandboxWidth = 1080;   // headless sandbox: the picture's size in pixels
    int sandboxHeight = 1920;
    std::string scene = "Startup";  // the scene template to open, "Scenes/<name>" (e.g. Gallery)
    std::string services;    // the stand-in services' script (JSON)
    std::string screenshot;  // headless: write the last frame here (.png or .jpg)
    bool startupReport = false;  // print the start-up time and memory once the intro takes input, then end
    std::string levelExchange;  // the editor's Upload / Download folder
    // The driven game (src/app/driver): a script, autoplay or the screenshot tour, headless.
    std::string script;      // commands, one a line (docs/scripting.md)
    std::string out = ".";   // where script screenshots go
    bool autoplay = false;
    int from = 1;            // autoplay: the first level; the record is seeded up to it
    int count = 0;           // autoplay: levels to play (0: on and on)
    std::string tour;        // the folder the tour writes its pictures and index.html to
    bool tourPatterns = false;  // the tour also takes a pass by day in patterns mode
    std::optional<bool> online;  // driven runs: the network as reachable or not (default: any interface up)
    uint32_t seed = 1;       // driven runs: the shared random source's seed
    rt::DateTime clockStart{2026, 6, 1, 10, 0, 0};  // driven runs: the clock's start (local time)
};

// Parses argv; exits the process for --help or a usage error, as command-line programs do.
AppOptions ParseOptions(int argc, char** argv);

}  // namespace app

// ParseOptions' reading of argv into `o` (src/app/command_line.cpp).
void ReadCommandLine(int argc, char** argv, app::AppOptions& o);
