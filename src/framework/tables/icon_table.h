#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "runtime/render/sprite.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Table {

// Icon names to images, by category. Each category is served by one atlas: a resource folder of
// images named in lower case ("Art/Icons/Icon/gamepoint.svg"). Every name is looked up once per
// run; a name the atlas lacks answers a small white image.
class IconTable : public Generic::SystemBehaviour<IconTable> {
public:
    RT_COMPONENT(IconTable);
    static constexpr std::string_view ClassName() { return "Kestu.Table.IconTable"; }

    enum class Category : int32_t { Icon = 0, Shop = 1, Ship = 2 };

    struct AtlasInfo {
        Category m_category = Category::Icon;
        std::string m_spriteAtlas;  // the atlas folder; empty for none
    };
    struct InternalAtlasInfo {
        Category m_category = Category::Icon;
        std::unordered_map<std::string, std::shared_ptr<const rt::Sprite>> m_dict;
    };

    // The entry at position k serves the category whose value is k.
    std::vector<AtlasInfo> m_atlasInfos;

    // Not used for this table.
    void Initialize(std::function<void(bool)> callback) override {}

    // Null when no atlas serves the category.
    std::shared_ptr<const rt::Sprite> GetIcon(std::string_view iconName, Category category);
    const std::shared_ptr<const rt::Sprite>& DefaultSprite() const { return m_defSprite; }
    // How many names were looked up in an atlas (each at most once).
    int32_t AtlasLookups() const { return m_lookups; }

    // The atlas look-up itself: the image of that name in the folder, or null. Names that are not
    // plain file names (a separator, "..") are never looked up.
    static std::shared_ptr<const rt::Sprite> FindInAtlas(std::string_view atlas, std::string_view name);

protected:
    void OnAwakeSingleton() override;

private:
    std::shared_ptr<const rt::Sprite> m_defSprite;
    std::map<Category, InternalAtlasInfo> m_categories;
    int32_t m_lookups = 0;
};

constexpr auto EnumMembers(IconTable::Category) {
    using C = IconTable::Category;
    using P = std::pair<std::string_view, C>;
    return std::array{P{"Icon", C::Icon}, P{"Shop", C::Shop}, P{"Ship", C::Ship}};
}

}  // namespace Kestu::Table
