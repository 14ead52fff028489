#include "runtime/ui/sprite_texture_cache.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {
struct Key {
    uint64_t source;
    int w, h;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<uint64_t>()(k.source * 0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h)));
    }
};
struct Entry {
    std::shared_ptr<Texture> texture;
    size_t bytes = 0;
    uint64_t lastUse = 0;   // access tick, for least-recently-used order
    uint64_t lastFrame = 0;
};
struct State {
    std::unordered_map<Key, Entry, KeyHash> entries;
    // About two screens' worth of art at phone resolution: a level changes the board's scale, so
    // the sizes of the last ones are seldom drawn again.
    size_t budget = size_t(6) << 20;
    uint32_t idleFrames = SpriteTextureCache::kIdleFrames;
    uint64_t tick = 0, frame = 0;
    SpriteTextureCache::Stats stats;
};
// Never destroyed: a raster dropped at exit releases its source, whose destructor drops that
// source's rasters here again, which a half-destroyed map would not survive.
State& S() {
    static State& s = *new State;
    return s;
}

void Erase(State& s, std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    s.stats.bytes -= it->second.bytes;
    s.entries.erase(it);
    ++s.stats.evictions;
}

// Held elsewhere too (a draw list, a canvas that hands on what it drew), a raster is on screen
// without being asked for again, and dropping it would free nothing.
bool Held(const Entry& e) { return e.texture.use_count() > 1; }

// A sprite scaled by an animation is drawn at a new size every frame; of the sizes of one source
// drawn neither in this frame nor the one before, only the latest few are kept.
constexpr size_t kOldSizesPerSource = 2;

void TrimOldSizes(State& s, uint64_t source) {
    std::vector<std::unordered_map<Key, Entry, KeyHash>::iterator> old;
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
        if (it->first.source == source && it->second.lastFrame + 1 < s.frame && !Held(it->second)) old.push_back(it);
    if (old.size() <= kOldSizesPerSource) return;
    std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a->second.lastUse > b->second.lastUse; });
    for (size_t i = kOldSizesPerSource; i < old.size(); ++i) Erase(s, old[i]);
}

// Least recently used first, never what this frame draws or what is still held.
void Trim(State& s) {
    while (s.stats.bytes > s.budget) {
        auto victim = s.entries.end();
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
            if (it->second.lastFrame != s.frame && !Held(it->second) &&
                (victim == s.entries.end() || it->second.lastUse < victim->second.lastUse))
                victim = it;
        if (victim == s.entries.end()) return;
        Erase(s, victim);
    }
}
}  // namespace

std::shared_ptr<Texture> SpriteTextureCache::Get(uint64_t source, glm::ivec2 pixels,
                                                 const std::function<std::shared_ptr<Texture>()>& make) {
    State& s = S();
    const Key key{source, pixels.x, pixels.y};
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        it->second.lastUse = ++s.tick;
        it->second.lastFrame = s.frame;
        ++s.stats.hits;
        return it->second.texture;
    }
    ++s.stats.misses;
    std::shared_ptr<Texture> texture = make();
    if (!texture) return nullptr;
    const size_t bytes = size_t(texture->Width()) * size_t(texture->Height()) * 4;
    s.entries[key] = {texture, bytes, ++s.tick, s.frame};
    s.stats.bytes += bytes;
    TrimOldSizes(s, source);
    Trim(s);
    return texture;
}

void SpriteTextureCache::Drop(uint64_t source) {
    State& s = S();
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        auto next = std::next(it);
        if (it->first.source == source) {
            s.stats.bytes -= it->second.bytes;
            s.entries.erase(it);
        }
        it = next;
    }
}

void SpriteTextureCache::BeginFrame() {
    State& s = S();
    ++s.frame;
    // Idle sizes are looked for every eighth of the idle limit, not every frame.
    if (s.frame % std::max<uint64_t>(1, s.idleFrames / 8) == 0) {
        for (auto it = s.entries.begin(); it != s.entries.end();) {
            auto next = std::next(it);
            if (Held(it->second)) it->second.lastFrame = s.frame;
            else if (s.frame - it->second.lastFrame > s.idleFrames) Erase(s, it);
            it = next;
        }
    }
    Trim(s);
}

void SpriteTextureCache::SetBudget(size_t bytes) {
    S().budget = bytes;
    Trim(S());
}
size_t SpriteTextureCache::Budget() { return S().budget; }
void SpriteTextureCache::SetIdleFrames(uint32_t frames) { S().idleFrames = frames; }

SpriteTextureCache::Stats SpriteTextureCache::GetStats() {
    Stats st = S().stats;
    st.entries = S().entries.size();
    return st;
}

void SpriteTextureCache::Clear() {
    State& s = S();
    s.entries.clear();
    s.stats = {};
}

}  // namespace rt
