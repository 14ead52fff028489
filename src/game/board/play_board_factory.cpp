/*
 * Builds the play board's node tree in code and hands each anchor, template and picture to the
 * PlayBoard component through its public fields. Small helpers make a node, put a picture on it
 * and turn it into a tile template. Create first fills the inactive template holder, then adds the
 * field, tray, drag region, finger and tutorial under one scaled root. The root is switched on
 * last, when the wiring is done.
 */
#include "game/board/play_board_factory.h"

#include <string>

#include "game/board/board_image.h"
#include "game/board/hex_grid.h"
#include "game/board/opacity_group.h"
#include "game/board/play_board.h"
#include "game/board/play_piece.h"
#include "game/board/play_tile.h"
#include "runtime/core/game_object.h"

namespace Combyx {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1, with opacity passed apart: 0x336699 gives 0.2, 0.4,
// 0.6.
glm::vec4 Hex(uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// The position is in the parent's units, so anything under the board root is placed in reference
// pixels.
rt::GameObject* Node(const char* name, rt::Transform* parent, glm::vec3 local = glm::vec3(0.0f)) {
    rt::GameObject* go = rt::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    return go;
}

BoardImage* Picture(rt::GameObject* go, const std::string& sprite, glm::vec2 size, glm::vec4 color, bool raycast) {
    auto* img = go->AddComponent<BoardImage>();
    img->m_sprite = sprite;
    img->m_size = size;
    img->m_color = color;
    img->m_raycastTarget = raycast;
    return img;
}

// A hexagon's art is drawn a hair larger than the cell so neighbours meet without a seam.
constexpr glm::vec2 HEX{Tile::WIDTH, Tile::HEIGHT};

// The picture goes on before the tile component, so it is already there when T is added.
template <class T = Tile>
T* TileTemplate(const char* name, rt::Transform* holder, const std::string& sprite, glm::vec4 color, bool raycast) {
    rt::GameObject* go = Node(name, holder);
    Picture(go, sprite, HEX, color, raycast);
    return go->AddComponent<T>();
}

}  // namespace

PlayBoard* PlayBoardFactory::Create(rt::Transform* parent) {
    rt::GameObject* root = rt::GameObject::Create("PlayBoard", parent, false);
    rt::Transform* rt_ = &root->transform();
    rt_->SetLocalScale(glm::vec3(0.01f));

    // Templates wait, switched off, under a holder of their own.
    rt::GameObject* holder = Node("[templates]", rt_);
    holder->SetActive(false);
    rt::Transform* h = &holder->transform();

    auto* board = root->AddComponent<PlayBoard>();
    // The only picture built here that takes raycasts; the others let the pointer through to the
    // piece tiles.
    PlayTile* pieceTile = TileTemplate<PlayTile>("Tile", h, "Art/Board/tile", Hex(0xFFFFFF), true);
    pieceTile->m_guideSize = HEX;
    board->m_tileNormal = pieceTile;
    board->m_hitTile = TileTemplate("HintTile", h, "Art/Board/hint", Hex(0xFFFFFF, 0.9f), false);
    board->m_backgroundTemplate = TileTemplate("Cell", h, "Art/Board/cell", Hex(0xFFFFFF), false);
    board->m_outlineTemplate = TileTemplate("Outline", h, "Art/Board/outline", Hex(0xFFFFFF), false);
    board->m_trayBackdropTemplate = TileTemplate("TrayCell", h, "Art/Board/tray_cell", Hex(0xFFFFFF), false);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Stone" + std::to_string(i);
        // Template and sprite path are pushed in the same pass, so one index names the same stone
        // in both lists.
        board->m_stoneTemplates.push_back(
            TileTemplate(name.c_str(), h, "Art/Board/stone_" + std::to_string(i), Hex(0xFFFFFF), false));
        board->m_stoneSprites.push_back("Art/Board/stone_" + std::to_string(i));
    }
    rt::GameObject* guide = Node("DragGuide", h);
    Picture(guide, "Art/Board/guide", HEX, Hex(0xFFFFFF), false);
    board->m_dragGuideTemplate = guide;
    rt::GameObject* piece = Node("Piece", h);
    // The piece template carries no picture of its own, only the component.
    board->m_pieceTemplate = piece->AddComponent<PlayPiece>();

    // The field: centred on its node, sized to the level at every load.
    rt::GameObject* center = Node("Board", rt_, {0.0f, FIELD_Y, 0.0f});
    // Field is a node of its own under Board because the board scales and places the field anchor
    // within that parent.
    rt::GameObject* field = Node("Field", &center->transform());
    rt::Transform* f = &field->transform();
    board->m_fieldAnchor = f;
    rt::GameObject* plate = Node("Backdrop", f);
    board->m_fieldBackdrop = Picture(plate, "Art/Board/field", {100, 100}, Hex(0xFFFFFF), false);
    board->m_fieldBackdrop->m_sliceBorder = 40.0f;
    board->m_backgroundTilesAnchor = &Node("Background", f)->transform();
    board->m_guideLayerAnchor = &Node("Guides", f)->transform();
    rt::GameObject* hints = Node("Hints", f);
    hints->AddComponent<OpacityGroup>();
    board->m_hintPiecesAnchor = &hints->transform();
    board->m_pieceOnBoardAnchor = &Node("OnBoard", f)->transform();

    // The tray grid, centred under the board; backdrop and resting pieces share its origin.
    const glm::vec3 corner = HexGrid::GetLocalPosition(PlayBoard::PALETTE_COLUMNS - 1, PlayBoard::PALETTE_ROWS - 1);
    // The last cell's position plus half a hexagon, EDGE_SIZE across and half of HEIGHT up,
    // reaches its far edge; SCALED_TILE then brings the sum to the size pieces have in the tray.
    const glm::vec2 traySize = glm::vec2(corner.x + Tile::EDGE_SIZE, corner.y + Tile::HEIGHT / 2.0f) * PlayBoard::SCALED_TILE;
    rt::GameObject* tray = Node("Tray", rt_, {0.0f, TRAY_Y, 0.0f});
    // Origin moves back by half the tray and the panel forward by the same half, so the panel
    // stays centred on Tray. For a 400 by 300 tray, that is (-200, -150) and then (200, 150).
    rt::GameObject* trayOrigin = Node("Origin", &tray->transform(), glm::vec3(-traySize / 2.0f, 0.0f));
    rt::Transform* t = &trayOrigin->transform();
    rt::GameObject* trayPanel = Node("Panel", t, glm::vec3(traySize / 2.0f, 0.0f));
    // The extra 64 by 56 leaves a rim of 32 at each side and 28 above and below.
    Picture(trayPanel, "Art/Board/tray", traySize + glm::vec2(64.0f, 56.0f), Hex(0xFFFFFF), false)->m_sliceBorder = 40.0f;
    board->m_paletteAnchor = &Node("Palette", t)->transform();
    board->m_pieceBottomAnchor = &Node("Bottom", t)->transform();

    board->m_dragRegion = &Node("Drag", rt_)->transform();

    rt::GameObject* finger = Node("Finger", rt_);
    // Opacity starts at 0 as well as the node being off, so showing the finger takes both
    // activation and a fade in.
    BoardImage* fingerImage = Picture(finger, "Art/Board/finger", {96, 120}, Hex(0xFFFFFF, 0.0f), false);
    // On a 96 by 120 picture this puts the node's position 30.7 units across and 112.8 along the
    // height.
    fingerImage->m_pivot = {0.32f, 0.94f};  // the fingertip
    finger->SetActive(false);
    board->m_guideFinger = fingerImage;

    rt::GameObject* tutorial = Node("Tutorial", rt_);
    for (int i = 0; i < TUTORIAL_STEPS; ++i) {
        const std::string name = "Guide" + std::to_string(i);
        // Each guide gets the same spot, (180 - 540) / 2 - 10 = -190, so guides shown together
        // would overlap. Another step needs its own tutorial picture.
        rt::GameObject* g = Node(name.c_str(), &tutorial->transform(), {0.0f, (FIELD_Y + TRAY_Y) / 2.0f - 10.0f, 0.0f});
        Picture(g, "Art/Board/tutorial_" + std::to_string(i), {200, 120}, Hex(0xFFFFFF), false);
        board->m_tutorialGuides.push_back(g);
    }
    tutorial->SetActive(false);
    board->m_tutorialGroup = tutorial;

    // Stays last, so whatever runs on activation finds the pointers above already set.
    root->SetActive(true);
    return board;
}

}  // namespace Combyx
