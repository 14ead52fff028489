/*
 * Sets up a playable board with the managers, camera and event system it needs, then drives it by
 * level number, by key or by simulated pointer input. The constructor has to succeed in making the
 * board before anything else has an effect: StartLevel, Key, PlacePieces and HoldPiece do nothing
 * without it. Completion and drop counts come back through messenger listeners, not return values.
 * The simulated drags feed input and step the engine themselves, so they advance everything else
 * in the engine as well.
 */
#include "game/board/board_sandbox.h"

#include <string>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "framework/ui/theme_manager.h"
#include "game/board/play_board.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/flow/event_defines.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/resources.h"
#include "runtime/ui/text.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/template/templates.h"
#include "runtime/core/scene.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/scene_camera.h"

namespace Combyx {

namespace {
constexpr float FRAME = 1.0f / 60.0f;
// The first tray piece that has a solution place on the board.
Piece* FirstTrayPiece(PlayBoard& board) {
    // Three conditions must hold: not an extra piece, still resting at the bottom, and a slot on
    // the board at the piece's own centre position. Callers look up that same slot again and use
    // it without a check, relying on this test.
    for (Piece* p : board.OnBoardPieces())
        if (!p->IsExtra() && p->m_status == Piece::Status::OnBottom && board.Slots().Find(p->m_center)) return p;
    return nullptr;
}
}  // namespace

BoardSandbox::BoardSandbox(rt::Engine& engine) : m_engine(&engine) {
    if (!Kestu::ObjectPoolManager::IsValidInstance()) Kestu::ObjectPoolManager::CreateInstance();
    // The board takes its colours from the themes the start-up scene carries.
    if (!Kestu::UI::ThemeManager::IsValidInstance()) {
        rt::Templates::RegisterScene(engine, "Startup", "Scenes/Startup");
        if (engine.LoadScene("Startup")) {
            // A step of zero seconds runs the loaded scene once without advancing time, while all
            // its roots are still in the state they were loaded in; the unwanted ones are switched
            // off only afterwards.
            engine.Step(0.0f);
            // Only its managers: not its camera and screen, nor the start-up sequence, which
            // would go on to the main scene.
            for (rt::GameObject* root : engine.ActiveScene().RootObjects())
                if (root->GetComponent<rt::SceneCamera>() || root->GetComponent<rt::Canvas>() || root->Name() == "IntroScene")
                    root->SetActive(false);
        }
    }
    rt::GameObject::Create("Main Camera")->AddComponent<rt::SceneCamera>();
    rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
    rt::Templates::Instantiate("Board/SandboxBackdrop");
    m_board = PlayBoard::Instantiate();
    // Over the board: the line that says a level is missing.
    if (rt::GameObject* overlay = rt::Templates::Instantiate("Board/SandboxMessage"))
        if (rt::Transform* line = overlay->transform().Find("Message")) m_message = line->gameObject().GetComponent<rt::Text>();
    // Both listeners capture this object and are registered under it as owner, which is what lets
    // the destructor remove them together.
    rt::Messenger::AddListener(
        EventDefines::COMPLETE_LEVEL,
        [this] {
            m_complete = true;
            Kestu::Log::Info("Level " + std::to_string(m_level) + " complete.");
            m_board->ClearBoard();
        },
        this);
    rt::Messenger::AddListener<int32_t>(EventDefines::UPDATE_DROP_COUNT, std::function<void(int32_t)>([this](int32_t n) {
                                            m_drops = n;
                                            Kestu::Log::Info("Drops left: " + std::to_string(n));
                                        }),
                                        this);
}

// Without this the messenger would keep callbacks that point to a destroyed sandbox.
BoardSandbox::~BoardSandbox() { rt::Messenger::RemoveAllOf(this); }

void BoardSandbox::StartLevel(int32_t level) {
    if (!m_board) return;
    m_level = level;
    m_complete = false;
    m_board->Prepare();
    m_board->SetLevel(level);
    std::optional<LevelData> data = m_board->LoadLevel(level);
    m_loaded = data.has_value();
    // Whether the level was found is noted before this line because the data is moved away here. A
    // missing level is still handed over, as an empty optional, so the board does not keep showing
    // the previous one.
    m_board->LoadImpl(std::move(data));
    if (m_message) {
        // Until message boxes exist, the box's text is shown on the sandbox's own screen.
        m_message->SetText(m_loaded ? std::string()
                                    : "Level " + std::to_string(level) + "\nNo data at the specified level.\nN: level 1");
        m_message->gameObject().SetActive(!m_loaded);
    }
    if (!m_loaded) return;
    // Levels from 9000 up are tutorials, and the remainder is the tutorial mode: level 9003 starts
    // mode 3. The hint comes last because it needs the loaded level and the mode in place.
    if (level >= 9000) {
        m_board->SetTutorialMode(level - 9000);
        m_board->ShowHint();
    }
}

bool BoardSandbox::Key(char key) {
    if (!m_board) return false;
    switch (key) {
        case 'h':
        case 'H':
            if (!m_board->ShowHint()) Kestu::Log::Info("No hint to show.");
            return true;
        case 'r':
        case 'R': m_board->Reset(); return true;
        case 'n':
        case 'N': StartLevel(NextLevel(m_level)); return true;
        default: return false;
    }
}

int32_t BoardSandbox::NextLevel(int32_t level) {
    const int32_t next = level + 1;
    // Only the very next number is tried, so a gap in the numbering also leads back to level 1:
    // after level 12, a missing 13 gives 1 even if 14 exists.
    return rt::Resources::LoadText(PlayBoard::GetResourcePathName(next)) ? next : 1;
}

std::string BoardSandbox::Message() const {
    // StartLevel hides the line instead of removing it, so its active flag decides whether there
    // is a message.
    return m_message && m_message->gameObject().ActiveSelf() ? m_message->GetText() : std::string();
}

glm::vec2 BoardSandbox::ScreenOf(glm::vec2 world) const {
    // The camera is asked for with the current screen size on each call, so the result stays right
    // after a resize.
    return rt::SceneCamera::MainCamera(rt::Screen::Size()).WorldToScreen(world);
}

void BoardSandbox::PlacePieces(int32_t count) {
    // Every round searches the tray afresh. This counts on the release having taken the previous
    // piece out of the OnBottom state; otherwise the same piece would be dragged again. Running
    // out of pieces ends the loop early.
    for (; m_board && count > 0; --count) {
        Piece* p = FirstTrayPiece(*m_board);
        if (!p) return;
        // The piece's origin is its centre tile; the finger holds it LIFT below.
        const glm::vec3 slot = m_board->Slots().Find(p->m_center)->Position();
        const glm::vec2 finger = glm::vec2(slot) - glm::vec2(0.0f, PlayPiece::LIFT);
        rt::Input::FeedPointerDown(0, ScreenOf(p->CenterTile()->Position()));
        // One step after each fed event lets the engine handle press, move and release on separate
        // frames, as with a real drag.
        m_engine->Step(FRAME);
        rt::Input::FeedPointerMove(0, ScreenOf(finger));
        m_engine->Step(FRAME);
        rt::Input::FeedPointerUp(0, ScreenOf(finger));
        m_engine->Step(FRAME);
    }
}

void BoardSandbox::HoldPiece() {
    Piece* p = m_board ? FirstTrayPiece(*m_board) : nullptr;
    if (!p) return;
    const glm::vec3 slot = m_board->Slots().Find(p->m_center)->Position();
    // The small extra offset keeps the piece slightly off its exact slot. No release is fed, so
    // pointer 0 stays down when this returns.
    const glm::vec2 finger = glm::vec2(slot) - glm::vec2(0.0f, PlayPiece::LIFT) + glm::vec2(0.1f, 0.05f);
    rt::Input::FeedPointerDown(0, ScreenOf(p->CenterTile()->Position()));
    m_engine->Step(FRAME);
    rt::Input::FeedPointerMove(0, ScreenOf(finger));
    m_engine->Step(FRAME);
}

}  // namespace Combyx
