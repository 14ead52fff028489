#pragma once
// The whole game headless: the shipped start-up scene runs its timeline into the main scene, on a
// small screen of the reference shape, drawn by the software renderer, with the scripted pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/core/log.h"
#include "framework/ui/ui_layer.h"
#include "framework/ui/ui_manager.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/flow/intro_scene.h"
#include "game/flow/main_scene.h"
#include "runtime/core/async_operation.h"
#include "game/flow/startup_scene.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/player_manager.h"
#include "runtime/core/messenger.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_system.h"
#include "support/harness_ui.h"

namespace flow_testing {

struct GameFixture : ::testing::Test {
    static constexpr float STEP = 0.02f;  // one frame, one fixed step

    testing_support::StartupScene s;
    testing_support::Harness& h = s.h;

    GameFixture() {
        Combyx::PlayerManager::Initialize();
        Combyx::PlayerManager::SetAvailableLevel(0);
        // A small screen of the reference shape, laid out every step and drawn only when looked at.
        h.EnableUi({270, 480});
        h.DrawOnlyWhenLooked();
        rt::Templates::RegisterScene(h.Engine(), "MainScene", "Scenes/MainScene");
        // Every line, so the flow's Trace lines can be read.
        Kestu::Log::SetLevel(Kestu::Log::Level::Trace);
    }
    ~GameFixture() override {
        Combyx::PlayerManager::Initialize();
        Combyx::PlayerManager::SetAvailableLevel(0);
    }

    // Steps frames of one fixed step each.
    void Steps(int n) { h.Step(n, STEP); }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / STEP + 0.5f)); }
    // The start-up scene's load of the main scene, once started.
    rt::AsyncOperation* Loading() const {
        rt::GameObject* go = s.h.Find("IntroScene");
        auto* intro = go ? go->GetComponent<Combyx::IntroScene>() : nullptr;
        return intro ? intro->LoadOperation().get() : nullptr;
    }
    // Steps until the main scene has started (its sub-scene "intro" active). The main scene is
    // prepared on a worker: while it is, frames wait for it (a generous bound, not a timing).
    bool RunToMainScene() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < 1000; ++i) {
            if (Manager() && Manager()->Current()) return true;
            while (Loading() && Loading()->Progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                h.Step(1, 0.0f);
            }
            Steps(1);
        }
        return false;
    }
    static Combyx::SubsceneManager* Manager() {
        return Combyx::SubsceneManager::IsValidInstance() ? Combyx::SubsceneManager::Instance() : nullptr;
    }
    static Combyx::Subscene* Current() { return Manager() ? Manager()->Current() : nullptr; }
    static std::string State() {
        Combyx::Subscene* c = Current();
        return c && c->CurState() ? c->CurState()->Name() : std::string();
    }
    // Steps until the current sub-scene is in `state`; the steps it took, or -1 after `limit`.
    int StepsUntil(const std::string& state, int limit = 2000) {
        for (int i = 0; i <= limit; ++i) {
            if (State() == state) return i;
            Steps(1);
        }
        return -1;
    }
    // A screen by name, when open (or cached, for a display).
    static Kestu::UI::UILayer* Screen(std::string_view name) {
        auto* ui = Kestu::UI::UIManager::IsValidInstance() ? Kestu::UI::UIManager::Instance() : nullptr;
        return ui ? ui->Find(name) : nullptr;
    }
    template <class T>
    static T* ScreenAs(std::string_view name) {
        return dynamic_cast<T*>(Screen(name));
    }
    // Clicks the object at `path` under the open screen `name` with the scripted pointer.
    bool ClickOn(std::string_view name, std::string_view path) {
        Kestu::UI::UILayer* layer = Screen(name);
        rt::Transform* t = layer ? layer->transform().Find(path) : nullptr;
        auto* r = t ? dynamic_cast<rt::RectTransform*>(t) : nullptr;
        const rt::Canvas* canvas = r ? r->gameObject().GetComponentInParent<rt::Canvas>() : nullptr;
        if (!canvas) return false;
        const rt::Rect rect = r->GetRect();
        const glm::vec3 world = r->TransformPoint({rect.Center().x, rect.Center().y, 0});
        h.Click(canvas->ViewCamera(rt::Screen::Size()).WorldToScreen({world.x, world.y}));
        return true;
    }
    // Steps until `done` holds; false after `seconds`.
    template <class F>
    bool StepUntil(F done, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / STEP); ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    // Places every board piece (each once), quickly.
    void Solve() {
        for (Combyx::Piece* p : Pieces()) Place(p, false);
    }

    static Combyx::PlayBoard* Board() { return dynamic_cast<Combyx::PlayBoard*>(Combyx::Board::Instance()); }

    // The board pieces, without the extra ones.
    std::vector<Combyx::Piece*> Pieces() const {
        std::vector<Combyx::Piece*> out;
        if (Board())
            for (Combyx::Piece* p : Board()->OnBoardPieces())
                if (!p->IsExtra()) out.push_back(p);
        return out;
    }
    // Drags a piece by its centre tile onto its solution place (or back onto where it lies) with
    // the scripted pointer. With settle, steps until its flight and its drop count are over.
    void Place(Combyx::Piece* piece, bool settle = true) {
        const glm::vec3 start = piece->CenterTile()->Position();
        const Combyx::Tile* slot = Board()->Slots().Find(piece->m_center);
        ASSERT_NE(slot, nullptr);
        const glm::vec3 finger = slot->Position() - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f);
        h.PressWorld(glm::vec2(start));
        h.MoveTo(h.WorldToScreen(glm::vec2((start + finger) / 2.0f)));
        h.MoveTo(h.WorldToScreen(glm::vec2(finger)));
        h.ReleaseWorld(glm::vec2(finger));
        if (settle) h.StepSeconds(1.0f);
    }
};

}  // namespace flow_testing
