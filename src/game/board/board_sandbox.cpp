#include "game/board/board_sandbox.h"

#include <string>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/board_painter.h"
#include "game/board/board_pointer.h"
#include "game/board/play_board.h"
#include "game/board/play_board_factory.h"
#include "game/board/play_piece.h"
#include "game/board/tile.h"
#include "game/flow/event_defines.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/render/draw_list.h"

namespace Combyx {

namespace {
// The reference canvas: 10.8 × 19.2 world units.
constexpr float HALF_HEIGHT = 9.6f;
}  // namespace

BoardSandbox::BoardSandbox(glm::ivec2 viewportPixels) : m_camera({0.0f, 0.0f}, HALF_HEIGHT, viewportPixels) {
    if (!Kestu::ObjectPoolManager::IsValidInstance()) Kestu::ObjectPoolManager::CreateInstance();
    m_board = PlayBoardFactory::Create();
    m_painter = std::make_unique<BoardPainter>();
    m_pointer = std::make_unique<BoardPointer>(*m_board);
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

BoardSandbox::~BoardSandbox() { rt::Messenger::RemoveAllOf(this); }

void BoardSandbox::SetViewport(glm::ivec2 viewportPixels) { m_camera.SetViewport(viewportPixels); }

void BoardSandbox::StartLevel(int32_t level) {
    m_level = level;
    m_complete = false;
    m_board->Prepare();
    m_board->SetLevel(level);
    m_board->LoadImpl(m_board->LoadLevel(level));
    if (level >= 9000) {
        m_board->SetTutorialMode(level - 9000);
        m_board->ShowHint();
    }
}

void BoardSandbox::PointerDown(glm::vec2 screen) {
    m_pointer->Down(glm::vec3(m_camera.ScreenToWorld(screen), 0.0f), screen);
}

void BoardSandbox::PointerMove(glm::vec2 screen) {
    m_pointer->Move(glm::vec3(m_camera.ScreenToWorld(screen), 0.0f), screen);
}

void BoardSandbox::PointerUp(glm::vec2 screen) {
    m_pointer->Up(glm::vec3(m_camera.ScreenToWorld(screen), 0.0f), screen);
}

bool BoardSandbox::Key(char key) {
    switch (key) {
        case 'h':
        case 'H':
            if (!m_board->ShowHint()) Kestu::Log::Info("No hint to show.");
            return true;
        case 'r':
        case 'R': m_board->Reset(); return true;
        case 'n':
        case 'N': StartLevel(m_level + 1); return true;
        default: return false;
    }
}

void BoardSandbox::PlacePieces(int32_t count) {
    for (Piece* p : m_board->OnBoardPieces()) {
        if (count <= 0) break;
        if (p->IsExtra() || p->m_status != Piece::Status::OnBottom) continue;
        const Tile* slot = m_board->Slots().Find(p->m_center);
        if (!slot) continue;
        // The piece's origin is its centre tile; the finger holds it LIFT below.
        const glm::vec3 finger = slot->Position() - glm::vec3(0.0f, PlayPiece::LIFT, 0.0f);
        p->CenterTile()->OnPointerDown({m_camera.WorldToScreen(p->CenterTile()->Position()), p->CenterTile()->Position()});
        p->CenterTile()->OnDrag({m_camera.WorldToScreen(finger), finger});
        p->CenterTile()->OnPointerUp({m_camera.WorldToScreen(finger), finger});
        --count;
    }
}

void BoardSandbox::HoldPiece() {
    for (Piece* p : m_board->OnBoardPieces()) {
        if (p->IsExtra() || p->m_status != Piece::Status::OnBottom) continue;
        const Tile* slot = m_board->Slots().Find(p->m_center);
        if (!slot) continue;
        const glm::vec3 finger = slot->Position() - glm::vec3(0.0f, PlayPiece::LIFT, 0.0f) + glm::vec3(0.1f, 0.05f, 0.0f);
        PointerDown(m_camera.WorldToScreen(p->CenterTile()->Position()));
        PointerMove(m_camera.WorldToScreen(finger));
        return;
    }
}

void BoardSandbox::Draw(rt::DrawList& list) {
    list.SetCamera(m_camera);
    const glm::vec2 view = m_camera.ViewSize();
    list.AddRect({-view.x / 2, -view.y / 2, view.x, view.y}, rt::Color::FromHex(0xF4F1EA));
    m_painter->Paint(list, m_board->transform());
}

}  // namespace Combyx
