/*
 * Turns resource paths into shared sprites and remembers each result by path, so repeated loads
 * return the same object. Load picks an SVG source, a PNG texture or a placeholder, and for files
 * it found ReadMeta then lays the optional settings over the result. Placeholders for missing
 * paths are remembered too, so such a path is logged once and stays a placeholder until
 * ClearCache. The map has no lock, so calls must not overlap across threads.
 */
#include "runtime/ui/sprite_assets.h"

#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "runtime/core/debug_log.h"
#include "runtime/core/resources.h"
#include "runtime/render/image_codec.h"
#include "runtime/ui/sprite_texture_cache.h"
#include "runtime/ui/svg_sprite_source.h"
#include "runtime/template/type_registry.h"
#include "runtime/serial/json_parse.h"

namespace rt {

namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

// For "Art/UI/button" this resolves "Art/UI/button.sprite" with .json. An absent or unreadable
// file silently leaves the sprite as it was. It must run after the sprite is assigned from its
// texture, because that assignment replaces the whole object.
void ReadMeta(std::string_view path, Sprite& s) {
    const std::string metaPath = std::string(path) + ".sprite";
    auto file = Resources::Resolve(metaPath, {".json"});
    if (!file) return;
    auto text = Resources::ReadFile(*file);
    if (!text) return;
    auto json = ParseJsonShallow(*text);
    if (json.is_discarded() || !json.is_object()) {
        DebugLog::Error("Sprite settings " + metaPath + ".json are not a JSON object; the sprite keeps its defaults.");
        return;
    }
    // Copies exactly n numbers into `out`. A missing key or wrong length changes nothing, and a
    // non-numeric element keeps its default: "pivot": ["a", 0.2] alters only y.
    auto vec = [&](const char* key, int n, float* out) {
        auto it = json.find(key);
        if (it == json.end()) return;
        if (!it->is_array() || static_cast<int>(it->size()) != n) {
            DebugLog::Error("Sprite settings " + metaPath + ".json: \"" + key + "\" should be " + std::to_string(n) +
                            " numbers.");
            return;
        }
        for (int i = 0; i < n; ++i)
            if ((*it)[static_cast<size_t>(i)].is_number()) out[i] = (*it)[static_cast<size_t>(i)].get<float>();
    };
    float border[4] = {0, 0, 0, 0};
    float pivot[2] = {s.pivot.x, s.pivot.y};
    vec("border", 4, border);
    vec("pivot", 2, pivot);
    s.border = {border[0], border[1], border[2], border[3]};
    s.pivot = {pivot[0], pivot[1]};
    // Only a positive value is taken, since SpriteRenderer divides by it.
    if (auto it = json.find("pixelsPerUnit"); it != json.end() && it->is_number() && it->get<float>() > 0)
        s.pixelsPerUnit = it->get<float>();
}
}  // namespace

std::shared_ptr<Sprite> SpriteAssets::Load(std::string_view path) {
    auto& cache = Cache();
    const std::string key(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto sprite = std::make_shared<Sprite>();
    auto file = Resources::Resolve(path, {".svg", ".png"});
    if (!file) {
        DebugLog::Error("Sprite " + key + " was not found (looked for .svg and .png under the resource roots).");
        *sprite = Sprite::FromTexture(Texture::Create(ImageCodec::Placeholder({64, 64})));
    } else if (file->extension() == ".svg") {
        // The document-size raster is the sprite's native size and what is drawn when no size is
        // asked for; drawers ask the source for the size they cover, so the document-size one is
        // made only if something draws it.
        auto text = Resources::ReadFile(*file);
        // An unreadable file becomes an empty buffer, so no source is made and the sprite takes
        // the LoadTextureBytes branch below.
        std::vector<uint8_t> svg = text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>{};
        std::shared_ptr<SvgSpriteSource> source;
        if (!svg.empty()) source = std::make_shared<SvgSpriteSource>(svg, file->string());
        // Knowing the size up front lets the texture be declared without rasterising. Its callback
        // holds the source by shared pointer, keeping it alive until the pixels are wanted.
        // Without a size, the bytes are handed to the codec here.
        if (const auto size = source ? source->DocumentSize() : std::nullopt)
            *sprite = Sprite::FromTexture(
                Texture::CreateLazy(size->x, size->y, [source] { return source->RasteriseDocument(); }));
        else
            *sprite = Sprite::FromTexture(ImageCodec::LoadTextureBytes(svg, file->string()));
        // Set after the assignments above, which would overwrite it.
        sprite->source = std::move(source);
        ReadMeta(path, *sprite);
    } else {
        *sprite = Sprite::FromTexture(ImageCodec::LoadTexture(*file));
        ReadMeta(path, *sprite);
    }
    cache[key] = sprite;
    return sprite;
}

// Kept apart from the path cache, so ClearCache does not affect it and the returned reference
// stays valid.
const std::shared_ptr<Sprite>& SpriteAssets::White() {
    static const std::shared_ptr<Sprite> white = std::make_shared<Sprite>(Sprite::White());
    return white;
}

// Sprites still held elsewhere live on; the next Load of their path builds a separate object.
void SpriteAssets::ClearCache() { Cache().clear(); }

size_t SpriteAssets::TextureBytes() {
    size_t bytes = SpriteTextureCache::GetStats().bytes;
    for (const auto& [path, sprite] : Cache())
        if (sprite->texture) bytes += sprite->texture->PixelBytes();
    return bytes;
}

void SpriteAssets::InstallTemplateLoader() {
    if (TypeRegistry::HasAssetLoader(typeid(Sprite))) return;
    TypeRegistry::SetAssetLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        // Load gives a placeholder rather than null, so existence is tested first to let a bad
        // path come back as null.
        if (!Resources::Resolve(path, {".svg", ".png"})) return nullptr;  // the loader reports the path
        return Load(path);
    });
}

}  // namespace rt
