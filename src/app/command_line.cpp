/*
 * Binds each option to a field of the caller's AppOptions, then lets CLI11 fill them in a single
 * parse. An option that is absent leaves its field alone, so the default size quoted in the help
 * is a hand-written copy of the one in AppOptions. The size and the two network flags have no
 * field of their own form, so they go into locals and are turned into fields once the parse has
 * succeeded. Help and usage errors leave through the catch and end the process.
 */
#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>

// Outside namespace app, in a file of its own: the browser build pauses app's functions, which
// therefore have no exceptions there (cmake/web/web.cmake), and CLI11 reports errors by throwing.
void ReadCommandLine(int argc, char** argv, app::AppOptions& o) {
    CLI::App cli{"Combyx - a hexagon block puzzle"};
    cli.add_flag("--headless", o.headless, "Run without a window: step frames at a fixed 1/60 s");
    cli.add_option("--frames", o.frames, "Headless: number of frames to step, then exit")->check(CLI::NonNegativeNumber);
    cli.add_flag("--debug", o.debug, "Debug mode: level editor, all levels open, free hints");
    cli.add_option("--data-dir", o.dataDir, "Folder for settings and the player's record (default: the user's data folder)");
    cli.add_option("--lang", o.lang, "Display language, e.g. en, ko, de (default: the system's)");
    cli.add_option("--country", o.country, "Country code for the consent rules, e.g. KR, DE (default: the system's)");
    cli.add_flag("--sandbox", o.sandbox, "A play board alone: drag pieces; H hint, R reset, N next level");
    cli.add_option("--level", o.level, "Sandbox: the level to show");
    cli.add_option("--place", o.place, "Headless sandbox: put this many pieces on their places first");
    cli.add_flag("--hint", o.hint, "Headless sandbox: show a hint first");
    cli.add_flag("--hold", o.hold, "Headless sandbox: hold a piece over the board in the picture");
    cli.add_flag("--night", o.night, "Sandbox: show the night board");
    // One option fills two fields, so its text is kept here; empty means --size was not given.
    std::string size;
    cli.add_option("--size", size, "Headless sandbox: screen size in pixels, WIDTHxHEIGHT (default 1080x1920)")
        ->check([](const std::string& s) {
            int w = 0, h = 0;
            char x = 0;
            // CLI11 takes an empty string as accepted and other text as the error to show.
            // "1080x2340" converts three items and passes; "1080" converts one, and "0x600" fails
            // the lower bound, so both are refused.
            return std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) == 3 && (x == 'x' || x == 'X') && w > 0 && h > 0 &&
                           w <= 8192 && h <= 8192
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, e.g. 1080x2340");
        });
    cli.add_option("--scene", o.scene, "Open a scene template by name (Scenes/<name>) instead of the game's start-up scene, e.g. Gallery");
    cli.add_option("--services", o.services, "How the desktop's stand-in ad, store and game services answer (a JSON file; see docs/services.md)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--startup-report", o.startupReport, "Print the time and memory once the intro takes input, then end (bench/startup_flow.sh)");
    cli.add_option("--level-exchange", o.levelExchange, "Debug: the folder the level editor uploads to and downloads from (default: level-exchange in the data folder)");
    cli.add_option("--screenshot", o.screenshot, "Headless: write a picture of the frame (.png or .jpg; the sandbox waits for the board to settle)");
    cli.add_option("--script", o.script, "Run a script of taps, drags and expectations at a fixed 1/60 s step (docs/scripting.md)")
        ->check(CLI::ExistingFile);
    cli.add_option("--out", o.out, "Script: the folder its screenshots are written to (default: the current one)");
    cli.add_flag("--autoplay", o.autoplay, "Play the levels through the real screens with the solver's placements");
    cli.add_option("--from", o.from, "Autoplay: the first level (the record is seeded as cleared up to it)")->check(CLI::Range(1, 100000));
    cli.add_option("--count", o.count, "Autoplay: the number of levels to play (default: on and on)")->check(CLI::NonNegativeNumber);
    cli.add_option("--tour", o.tour, "Headless: write a picture of every screen to this folder, with index.html");
    cli.add_flag("--patterns", o.tourPatterns, "Tour: one more pass by day with the colour-blind patterns on (OUT/xx/patterns)");
    bool online = false, offline = false;
    cli.add_flag("--online", online, "Script, autoplay and tour: the network counts as reachable");
    // Giving both flags is a parse error, so at most one of them is true afterwards.
    cli.add_flag("--offline", offline, "Script, autoplay and tour: the network counts as unreachable")->excludes("--online");
    cli.add_option("--seed", o.seed, "Script, autoplay and tour: the seed of the game's random source");
    try {
        cli.parse(argc, argv);
        // The optional is set only when a flag was given: --online stores true, --offline stores
        // false, and neither leaves it empty, which keeps the default apart from a forced
        // "unreachable".
        if (online || offline) o.online = online;
        // The check has already passed this text during the parse, so both numbers convert here; x
        // only takes up the separator.
        if (!size.empty()) {
            char x = 0;
            std::sscanf(size.c_str(), "%d%c%d", &o.sandboxWidth, &x, &o.sandboxHeight);
        }
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well; exit prints the help or the error and returns the
        // process's code, zero for help.
        std::exit(cli.exit(e));
    }
}
