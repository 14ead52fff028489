/*
 * Walks a fresh player through the game's screens, saves a picture of those it reaches and counts
 * what looks wrong. RunTour makes one pass by day, one at night and, when asked, one with
 * patterns; each pass builds its own GameDriver on an emptied data folder and lets a Tour steer
 * it. While a Tour lives it listens to the debug log, so text complaints logged before a picture
 * are charged to that picture. The counts travel back through PassResult, and the index page is
 * then built from the files found on disk.
 */
#include "app/driver/tour.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>

#include "app/app_options.h"
#include "app/driver/autoplay.h"
#include "app/driver/game_driver.h"
#include "framework/core/options.h"
#include "framework/services/ad_manager.h"
#include "framework/ui/ui_layer.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/subscene_manager.h"
#include "game/screens/ui_result.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/render/image.h"
#include "runtime/ui/button.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A picture of one colour (or nearly) is a screen that drew nothing.
bool IsBlank(const rt::Image& image) {
    // Every seventh pixel of every seventh row is looked at, at most 155 x 275 samples for a 1080
    // x 1920 picture. The ninth distinct colour settles it; up to eight still count as blank, and
    // so does an image without pixels.
    std::set<uint32_t> colours;
    for (int y = 0; y < image.Height(); y += 7) {
        const uint32_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); x += 7) {
            colours.insert(row[x]);
            if (colours.size() > 8) return false;
        }
    }
    return true;
}

// Steers one game through the tour and tallies its faults. It installs a log sink that holds
// `this`, so it cannot be copied, and it has to end before the driver it refers to.
class Tour {
public:
    Tour(GameDriver& game, fs::path folder) : m_game(game), m_folder(std::move(folder)) {
        m_previousSink = rt::DebugLog::SetSink([this](rt::LogChannel channel, std::string_view line) {
            // Just these two prefixes are kept, and Shoot relies on that when it sorts them. Every
            // line still goes on to the earlier sink, if there was one.
            if (line.rfind("Missing glyph", 0) == 0 || line.rfind("Text overflows", 0) == 0) m_textFaults.emplace_back(line);
            if (m_previousSink) m_previousSink(channel, line);
        });
    }
    ~Tour() { rt::DebugLog::SetSink(std::move(m_previousSink)); }
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    int faults = 0, missingGlyphs = 0, overflows = 0;
    std::vector<std::string> shot;

    // Up to the lobby the steps build on one another, so a wait that ends in Lost ends the tour.
    // From the lobby on, a lost screen is counted and the rest are still tried.
    void Run() {
        // Pictured once the fade from black is over, as the player first sees it.
        if (!WaitFor([&] { return Top("Intro") && Ready("Intro/Start") && !Fading(); }, 30)) return Lost("the intro");
        Shoot("Intro");
        if (!TapUntil("Intro/Start", [&] { return Top("TutorialPlay"); })) return Lost("the tutorial");
        m_game.StepSeconds(1.5f);
        Shoot("TutorialPlay");
        // Both tutorial levels: each waits for its board before the pieces go on.
        for (int i = 0; i < 4 && !Top("TutorialResult"); ++i) {
            // A timeout only leaves the loop; the wait after it reports the tutorial result as
            // lost if it still has not come.
            if (!WaitFor([&] { return Top("TutorialResult") || SubsceneState() == "play"; }, 10)) break;
            if (Top("TutorialResult")) break;
            m_game.StepSeconds(1.2f);
            PlacePieces(m_game);
            // Lets the state leave "play" first, or the next turn could take the finished board
            // for a new one.
            WaitFor([&] { return SubsceneState() != "play"; }, 3);
        }
        if (!WaitFor([&] { return Top("TutorialResult") && Ready("TutorialResult/Content/Lower/Play"); }, 10))
            return Lost("the tutorial result");
        Shoot("TutorialResult");
        if (!TapUntil("TutorialResult/Content/Lower/Play", [&] { return Top("LevelPlay"); })) return Lost("level 1");
        m_game.StepSeconds(1.5f);
        Shoot("LevelPlay");
        m_game.BackKey();
        m_game.StepSeconds(1.0f);
        if (Top("Pause")) Shoot("Pause");
        Tap("Pause/Content/Resume");
        m_game.StepSeconds(1.0f);
        WaitFor([&] { return SubsceneState() == "play"; }, 5);
        PlacePieces(m_game);
        if (!WaitFor([&] {
                auto* r = dynamic_cast<Combyx::UIResult*>(m_game.OpenScreen("Result"));
                return r && r->AcceptsInput();
            }, 15))
            return Lost("the result");
        m_game.StepSeconds(0.5f);
        Shoot("Result");
        // Asks that the lobby is open, not that it is on top, since the daily reward may already
        // cover it.
        if (!TapUntil("Result/Content/Lower/Home", [&] { return m_game.OpenScreen("Lobby") != nullptr; }))
            return Lost("the lobby");
        m_game.StepSeconds(2.0f);
        if (Top("DailyReward")) {  // a new player's reward opens by itself
            Shoot("DailyReward");
            Tap("DailyReward/Content/Close");
            m_game.StepSeconds(1.0f);
        }
        Shoot("Lobby");
        ThroughButton("Lobby/Shop", "Shop");
        ThroughButton("Lobby/Daily", "DailyReward");
        // The settings, and the how-to-play page they open.
        if (Top("Lobby")) {
            Tap("Lobby/Top/Setting");
            m_game.StepSeconds(1.0f);
            if (Top("Setting")) {
                Shoot("Setting");
                Tap("Setting/Content/HowToPlay");
                m_game.StepSeconds(1.0f);
                if (Top("HowToPlay")) Shoot("HowToPlay");
                else Lost("HowToPlay from the settings");
                CloseAll();
            } else {
                Lost("Setting from Lobby/Top/Setting");
            }
        }
        // The back key on the lobby asks whether to quit.
        m_game.BackKey();
        m_game.StepSeconds(1.0f);
        if (Top("Quit")) {
            Shoot("Quit");
            m_game.BackKey();
            m_game.StepSeconds(1.0f);
        }
        ByName("Message", [] { Kestu::UI::UIManager::MessageBox("noti", "review_guide"); });
        ByName("Noti", [] { Kestu::UI::UIManager::Notice("review_guide"); });
        ByName("Theme", [] { Kestu::UI::UIManager::Instance()->Open("Theme"); });
        // The consent screens as --country would show them, and their withdrawal.
        for (const char* screen : {"EUStipulation", "KRStipulation", "WithdrawConsent"})
            ByName(screen, [screen] { Kestu::UI::UIManager::Instance()->Open(screen); });
        // The level editor's screen (a debug build's sub-scene, opened here directly).
        if (Combyx::SubsceneManager::IsValidInstance()) {
            Combyx::SubsceneManager::Instance()->Activate("Edit", 0);
            if (WaitFor([&] { return Top("Edit"); }, 5)) {
                m_game.StepSeconds(1.5f);
                Shoot("Edit");
            } else {
                Lost("Edit");
            }
            // CloseAll stops at the lobby, so the sheet opened after this needs it back.
            Combyx::SubsceneManager::Instance()->Activate("Lobby", 0);
            WaitFor([&] { return Top("Lobby"); }, 5);
            m_game.StepSeconds(1.0f);
        }
        // The stand-in interstitial's sheet.
        ByName("ServiceSheet", [] {
            if (auto* ads = Kestu::ADManager::Instance()) ads->ShowInterstitial([] {}, true);
        });
    }

private:
    template <class F>
    bool WaitFor(F done, float seconds) {
        // Seconds are game time, turned into whole frames. The condition is tested before each
        // step and once after the last, so one that already holds costs no frame.
        for (int i = 0; i < static_cast<int>(seconds / GameDriver::FRAME); ++i) {
            if (done()) return true;
            m_game.Step();
        }
        return done();
    }
    // Taps until `done` holds: a screen's entrance may still hold its buttons.
    template <class F>
    bool TapUntil(std::string_view path, F done) {
        // Ten taps at most, each followed by up to a second of waiting. If a button starts to
        // respond after 2.5 s, the taps at about 0, 1 and 2 s do nothing and the fourth, at about
        // 3 s, goes through.
        for (int i = 0; i < 10; ++i) {
            Tap(path);
            if (WaitFor(done, 1.0f)) return true;
        }
        return false;
    }
    bool Top(std::string_view name) const { return m_game.TopScreen() == name; }
    static bool Fading() {
        return Kestu::UI::UIManager::IsValidInstance() && Kestu::UI::UIManager::Instance()->IsFading();
    }
    bool Ready(std::string_view path) const {
        rt::GameObject* go = m_game.Find(path);
        const rt::Button* b = go ? go->GetComponent<rt::Button>() : nullptr;
        return b && b->Interactable();
    }
    // A path without a point is passed over silently; callers that depend on the tap check for the
    // screen it should open.
    void Tap(std::string_view path) {
        if (const std::optional<glm::vec2> p = m_game.PointOf(path)) m_game.Tap(*p);
    }
    void Lost(const std::string& where) {
        ++faults;
        std::fprintf(stderr, "tour: %s did not come (the screen on top: %s)\n", where.c_str(), m_game.TopScreen().c_str());
    }
    // Taps a button, pictures the screen it opens, and goes back.
    void ThroughButton(std::string_view button, const std::string& screen) {
        if (!Top("Lobby")) return;
        Tap(button);
        m_game.StepSeconds(1.0f);
        // No back key on this way out: pressed on the lobby it would bring up the quit question.
        if (!Top(screen)) return Lost(screen + " from " + std::string(button));
        // The daily reward may have been pictured already when it opened by itself; a second shot
        // would overwrite its file and list it twice.
        if (std::find(shot.begin(), shot.end(), screen) == shot.end()) Shoot(screen);
        m_game.BackKey();
        m_game.StepSeconds(1.0f);
    }
    // Back until the lobby is on top again.
    void CloseAll() {
        for (int i = 0; i < 4 && !Top("Lobby"); ++i) {
            m_game.BackKey();
            m_game.StepSeconds(1.0f);
        }
    }
    void ByName(const std::string& screen, const std::function<void()>& open) {
        if (!Kestu::UI::UIManager::IsValidInstance()) return;
        open();
        m_game.StepSeconds(1.0f);
        if (!Top(screen)) return Lost(screen);
        Shoot(screen);
        CloseAll();
        if (Top(screen)) {  // a screen the back key does not close (consent must be answered)
            if (Kestu::UI::UILayer* layer = m_game.OpenScreen(screen)) layer->Close();
            m_game.StepSeconds(1.0f);
        }
    }
    // Saves the screen as it is and charges to it the text complaints gathered since they were
    // last cleared. A picture that cannot be written is one fault and does not enter `shot`.
    void Shoot(const std::string& name) {
        const fs::path png = m_folder / (name + ".png");
        if (!m_game.Screenshot(png)) {
            ++faults;
            std::fprintf(stderr, "tour: %s cannot be written\n", png.string().c_str());
            return;
        }
        shot.push_back(name);
        if (IsBlank(*m_game.LastFrame())) {
            ++faults;
            std::fprintf(stderr, "tour: %s is blank\n", png.string().c_str());
        }
        // The text drawn for this picture: every label of the screen has just been laid out.
        for (const std::string& line : std::set<std::string>(m_textFaults.begin(), m_textFaults.end())) {
            // The set folds repeats: the same complaint logged in sixty frames counts once for
            // this picture, though again for another picture that logs it.
            ++faults;
            ++(line.rfind("Missing glyph", 0) == 0 ? missingGlyphs : overflows);
            std::fprintf(stderr, "tour: %s: %s\n", name.c_str(), line.c_str());
        }
        m_textFaults.clear();
    }

    GameDriver& m_game;
    fs::path m_folder;
    rt::DebugLog::Sink m_previousSink;
    std::vector<std::string> m_textFaults;
};

// One pass as a new player in a data folder of its own, by day or at night, with or without patterns.
struct PassResult {
    int faults = 0, missingGlyphs = 0, overflows = 0;
};

// Plays one tour and hands back its counts, with the picture names in `shot`. The data folder's
// name carries the process id and the mode, such as combyx-tour-1234-night, so passes do not share
// it; it is emptied first because leftovers would make the player no longer new.
PassResult Pass(const AppOptions& base, const fs::path& folder, bool night, bool patterns, std::vector<std::string>& shot) {
    AppOptions options = base;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path data = fs::temp_directory_path() / ("combyx-tour-" + std::to_string(::getpid()) + (night ? "-night" : "-day") + (patterns ? "-patterns" : ""));
    fs::remove_all(data, ec);
    rt::Paths::SetPersistentDataFolder(data);
    PassResult result;
    {
        GameDriver game(options, [night, patterns] {
            Kestu::Options::SetIsDaylight(!night);
            Kestu::Options::SetPatterns(patterns);
        });
        if (!game.Started()) return {1, 0, 0};
        Tour tour(game, folder);
        tour.Run();
        result = {tour.faults, tour.missingGlyphs, tour.overflows};
        shot = tour.shot;
    }
    // The block above has ended the tour and then the driver, so the driver is gone before its
    // data folder is.
    fs::remove_all(data, ec);
    return result;
}

// The contact sheet: a row per screen, a column per language and time of day.
void WriteIndex(const fs::path& out) {
    std::vector<std::string> langs;
    std::set<std::string> screens;
    std::error_code ec;
    // Each folder in `out` is taken for a language. Rows are the names of the pictures directly in
    // it, gathered over all languages; the night and patterns folders fill columns but add no
    // rows.
    for (const auto& dir : fs::directory_iterator(out, ec)) {
        if (!dir.is_directory()) continue;
        langs.push_back(dir.path().filename().string());
        for (const auto& f : fs::directory_iterator(dir.path(), ec))
            if (f.path().extension() == ".png") screens.insert(f.path().stem().string());
    }
    std::sort(langs.begin(), langs.end());
    std::ofstream html(out / "index.html");
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Combyx screens</title>\n"
            "<style>body{font-family:sans-serif;background:#444;color:#eee}td{vertical-align:top;padding:4px}"
            "img{width:180px;display:block}th{position:sticky;top:0;background:#444}</style></head><body>\n<table>\n<tr><th></th>";
    for (const std::string& l : langs) html << "<th>" << l << " day</th><th>" << l << " night</th><th>" << l << " patterns</th>";
    html << "</tr>\n";
    for (const std::string& s : screens) {
        html << "<tr><th>" << s << "</th>";
        for (const std::string& l : langs)
            for (const char* sub : {"", "night/", "patterns/"}) {
                // Relative to index.html, for example en/night/Lobby.png, so the output folder can
                // be moved as a whole. A picture that is absent leaves an empty cell, which keeps
                // the columns aligned.
                const std::string rel = l + "/" + sub + s + ".png";
                html << "<td>";
                if (fs::exists(out / rel)) html << "<a href=\"" << rel << "\"><img src=\"" << rel << "\" alt=\"" << rel << "\"></a>";
                html << "</td>";
            }
        html << "</tr>\n";
    }
    html << "</table>\n</body></html>\n";
}

}  // namespace

int RunTour(const AppOptions& options) {
    const fs::path out = options.tour;
    const fs::path lang = out / (options.lang.empty() ? std::string("default") : options.lang);
    std::vector<std::string> day, night;
    const PassResult d = Pass(options, lang, false, false, day);
    // Not const: the patterns pass is added to it, so the totals below cover all passes.
    PassResult n = Pass(options, lang / "night", true, false, night);
    if (options.tourPatterns) {
        std::vector<std::string> patterned;
        const PassResult p = Pass(options, lang / "patterns", false, true, patterned);
        std::printf("tour: %zu pictures in patterns mode\n", patterned.size());
        n.faults += p.faults;
        n.missingGlyphs += p.missingGlyphs;
        n.overflows += p.overflows;
    }
    WriteIndex(out);
    // Text faults are already inside `faults`: with 5 in all, 2 of them glyphs and 1 an overflow,
    // 2 remain as other.
    const int other = d.faults + n.faults - d.missingGlyphs - n.missingGlyphs - d.overflows - n.overflows;
    std::printf("tour: %zu pictures by day, %zu at night; other faults %d, missing glyphs %d, overflowing labels %d\n",
                day.size(), night.size(), other, d.missingGlyphs + n.missingGlyphs, d.overflows + n.overflows);
    return d.faults + n.faults ? 1 : 0;
}

}  // namespace app
