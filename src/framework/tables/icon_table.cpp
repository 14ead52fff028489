/*
 * Answers icon requests from a per-category cache that is filled from atlas folders on first use.
 * GetIcon() picks the atlas by category value, searches it through FindInAtlas() and stores the
 * outcome under the lower-case name. OnAwakeSingleton() has to run first, because a name missed
 * before m_defSprite exists would be cached as null.
 */
#include "framework/tables/icon_table.h"

#include "framework/core/log.h"
#include "framework/platform/ascii.h"
#include "runtime/core/resources.h"
#include "runtime/render/texture.h"
#include "runtime/ui/sprite_assets.h"

namespace Kestu::Table {

void IconTable::OnAwakeSingleton() {
    SystemBehaviour::OnAwakeSingleton();
    auto def = std::make_shared<rt::Sprite>();
    def->texture = rt::Texture::White();
    def->rect = {0, 0, 2, 2};
    def->pivot = {1, 1};
    m_defSprite = std::move(def);
}

std::shared_ptr<const rt::Sprite> IconTable::FindInAtlas(std::string_view atlas, std::string_view name) {
    // The name becomes part of a resource path, so separators and dot names are refused to keep
    // the look-up inside the atlas folder.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") return nullptr;
    const std::string path = std::string(atlas) + "/" + std::string(name);
    // Checked first: loading a missing image logs an error and answers a placeholder.
    if (!rt::Resources::Resolve(path, {".svg", ".png"})) return nullptr;
    return rt::SpriteAssets::Load(path);
}

std::shared_ptr<const rt::Sprite> IconTable::GetIcon(std::string_view iconName, Category category) {
    const auto index = static_cast<size_t>(category);
    // A negative category turns into a huge size_t, so this one test covers both ends of the
    // range.
    if (index >= m_atlasInfos.size()) {
        Log::Error("IconTable: no atlas is configured for category " + std::to_string(index));
        return nullptr;
    }
    const AtlasInfo& atlas = m_atlasInfos[index];
    if (atlas.m_spriteAtlas.empty()) return nullptr;
    InternalAtlasInfo& cache = m_categories[category];
    cache.m_category = category;
    // Lowering the case first lets "GamePoint" and "gamepoint" share one cache entry and match the
    // lower-case image names.
    std::string name = Sys::LowerAscii(iconName);
    if (const auto it = cache.m_dict.find(name); it != cache.m_dict.end()) return it->second;
    ++m_lookups;
    std::shared_ptr<const rt::Sprite> sprite = FindInAtlas(atlas.m_spriteAtlas, name);
    if (!sprite) sprite = m_defSprite;
    // The default sprite is cached too, so a missing name costs one search and not one per call.
    cache.m_dict.emplace(std::move(name), sprite);
    return sprite;
}

}  // namespace Kestu::Table

RT_REGISTER_ENUM(Kestu::Table::IconTable::Category, "Kestu.Table.IconTable.Category") {
    for (const auto& [name, value] : EnumMembers(Kestu::Table::IconTable::Category{})) type.Value(std::string(name), value);
}
RT_REGISTER_TYPE(Kestu::Table::IconTable::AtlasInfo, "Kestu.Table.IconTable.AtlasInfo") {
    type.Field("m_category", &Kestu::Table::IconTable::AtlasInfo::m_category);
    type.Field("m_spriteAtlas", &Kestu::Table::IconTable::AtlasInfo::m_spriteAtlas);
}
RT_REGISTER_TYPE(Kestu::Table::IconTable, "Kestu.Table.IconTable") {
    type.Field("m_atlasInfos", &Kestu::Table::IconTable::m_atlasInfos);
}
