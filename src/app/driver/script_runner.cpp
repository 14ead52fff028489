/*
 * Plays a command script against a live game and turns the outcome into an exit status. The whole
 * text is read and parsed before the driver is built, so a faulty script costs no game start. The
 * commands then run in file order through one GameDriver, and each hands back its fault as a
 * string, which RunScript prints with the command's line in the script.
 */
#include "app/driver/script_runner.h"

#include <cstdio>
#include <filesystem>

#include "app/app_options.h"
#include "app/driver/game_driver.h"
#include "app/driver/script.h"
#include "runtime/core/resources.h"

namespace app {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Runs one command; an empty string when it held, else what went wrong.
std::string Run(GameDriver& game, const ScriptCommand& c, const std::filesystem::path& out) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait: game.StepSeconds(c.seconds); break;
        case Kind::Frames: game.Step(c.frames); break;
        case Kind::Tap: {
            glm::vec2 at = c.from;
            if (!c.path.empty()) {
                // The point is looked up when the command runs, not when the script is parsed, so
                // it follows where the object is at that moment.
                const std::optional<glm::vec2> p = game.PointOf(c.path);
                if (!p) return "tap: there is no object " + c.path;
                at = *p;
            }
            game.Tap(at);
            break;
        }
        case Kind::Drag: game.Drag(c.from, c.to, c.seconds); break;
        case Kind::KeyBack: game.BackKey(); break;
        case Kind::Screenshot:
            if (!game.Screenshot(out / (c.name + ".png"))) return "screenshot: cannot write " + (out / (c.name + ".png")).string();
            break;
        case Kind::Hold: game.Hold(c.seconds); break;
        case Kind::ExpectScreen: {
            const std::string top = game.TopScreen();
            if (top != c.name) return "expect screen " + c.name + ": the screen on top is " + (top.empty() ? "none" : top);
            break;
        }
        case Kind::ExpectText: {
            const std::optional<std::string> text = game.TextOf(c.path);
            // Asked before the text is judged, so that a wrong path and an object that shows no
            // text give different messages.
            if (!game.Find(c.path)) return "expect text: there is no object " + c.path;
            if (!text) return "expect text: " + c.path + " shows no text";
            if (*text != c.text) return "expect text " + c.path + ": " + Quote(c.text) + " expected, " + Quote(*text) + " shown";
            break;
        }
        case Kind::Quit: break;
    }
    return {};
}

}  // namespace

int RunScript(const AppOptions& options) {
    const std::optional<std::string> text = rt::Resources::ReadFile(options.script);
    if (!text) {
        std::fprintf(stderr, "%s: cannot be read\n", options.script.c_str());
        return 2;
    }
    const ScriptParse parsed = Script::Parse(*text);
    if (parsed.errorLine) {
        std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), parsed.errorLine, parsed.error.c_str());
        return 2;
    }
    GameDriver game(options);
    if (!game.Started()) return 1;
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    int failures = 0;
    for (const ScriptCommand& c : parsed.commands) {
        // Quit ends the run here and so never reaches Run. A game that has asked to quit ends it
        // too, and the commands left are neither run nor counted.
        if (c.kind == ScriptCommand::Kind::Quit || game.QuitRequested()) break;
        const std::string fault = Run(game, c, options.out);
        // A fault does not stop the script: with two failed expectations among five commands, all
        // five run, two lines are printed and the status is 1.
        if (!fault.empty()) {
            ++failures;
            std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), c.line, fault.c_str());
        }
    }
    return failures ? 1 : 0;
}

}  // namespace app
