#include "app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace app {

AppOptions ParseOptions(int argc, char** argv) {
    AppOptions o;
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
    cli.add_option("--scene", o.scene, "Open a scene template by name (Scenes/<name>) instead of the game's start-up scene, e.g. Gallery");
    cli.add_option("--screenshot", o.screenshot, "Headless: write a picture of the frame (.png or .jpg; the sandbox waits for the board to settle)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::exit(cli.exit(e));
    }
    return o;
}

}  // namespace app
