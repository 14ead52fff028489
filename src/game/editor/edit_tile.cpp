/*
 * Shows one grid cell and reports clicks on it. SetTileType switches the marks to suit the cell's
 * kind, and a click goes to the edit board, which Initialize supplies and release for reuse takes
 * away. Until a board is set, clicks do nothing.
 */
#include "game/editor/edit_tile.h"

#include <string>

#include "game/editor/edit_board.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

namespace {
void Show(rt::UiImage* image, bool on) {
    if (image) image->gameObject().SetActive(on);
}
}  // namespace

void EditTile::Awake() {
    Tile::Awake();
    // The cell's own hexagon stays as it is; the piece mark takes the piece colour.
    m_backgroundImage = m_image;
    // The background must be saved before this line, or the pointer to the hexagon would be lost.
    m_image = m_pieceImage;
}

void EditTile::Start() {
    if (auto* group = GetComponent<rt::CanvasGroup>()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void EditTile::Initialize(Board* board) {
    Tile::Initialize(board);
    // Null for a board that is not an EditBoard; the tile then still shows its marks but keeps its
    // stone sprite and ignores clicks.
    m_editBoard = dynamic_cast<EditBoard*>(board);
    SetTileType(TileType::None, 0);
}

void EditTile::SetSlotPosition(glm::vec2 position) {
    Tile::SetSlotPosition(position);
    if (m_positionText)
        m_positionText->SetText(std::to_string(static_cast<int32_t>(position.x)) + "," +
                                std::to_string(static_cast<int32_t>(position.y)));
}

void EditTile::SetTileType(TileType type, int32_t id) {
    Tile::SetTileType(type, id);
    m_isActive = type == TileType::Normal || type == TileType::Stone || type == TileType::Extra;
    Show(m_pieceImage, type == TileType::Normal || type == TileType::Extra);
    // An Extra cell shows two marks, since the piece mark is switched on for it above; a Stone
    // shows only its own.
    Show(m_extraImage, type == TileType::Extra);
    Show(m_stoneImage, type == TileType::Stone);
    if (type == TileType::Stone && m_stoneImage && m_editBoard) {
        const std::string sprite = m_editBoard->GetStoneSprite(id);
        // A look the board does not have keeps the plain mark rather than a missing-art one.
        if (!sprite.empty()) m_stoneImage->SetSprite(rt::SpriteAssets::Load(sprite), sprite);
    }
}

// Adds the click bit to the events the base tile asks for, rather than replacing them.
uint32_t EditTile::HandledPointerEvents() const { return uint32_t(rt::PointerEvent::Click) | Tile::HandledPointerEvents(); }

void EditTile::OnPointerClick(rt::PointerEventData&) {
    if (m_editBoard) m_editBoard->OnClickTile(this);
}

void EditTile::OnInactiveResuable() {
    Tile::OnInactiveResuable();
    // Dropped so that a tile waiting for reuse does not pass a click to its former board.
    m_editBoard = nullptr;
}

}  // namespace Combyx

// Registers the four members authored on the template; the board, the background and the active
// flag are set at run time and are left out.
RT_REGISTER_TYPE(Combyx::EditTile, "Combyx.EditTile") {
    type.Base<Combyx::Tile>();
    type.Field("m_pieceImage", &Combyx::EditTile::m_pieceImage);
    type.Field("m_stoneImage", &Combyx::EditTile::m_stoneImage);
    type.Field("m_extraImage", &Combyx::EditTile::m_extraImage);
    type.Field("m_positionText", &Combyx::EditTile::m_positionText);
}
