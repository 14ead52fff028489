#pragma once
#include <memory>
#include <string>
#include <utility>

namespace rt {

// A field that names an asset by resource path ("Art/tile_hex") and holds it once loaded.
// The path is kept even when no loader could resolve it, so a copy or a save keeps it too.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<T> asset) : m_path(std::move(path)), m_asset(std::move(asset)) {}

    const std::string& Path() const { return m_path; }
    T* Get() const { return m_asset.get(); }
    const std::shared_ptr<T>& Shared() const { return m_asset; }
    T* operator->() const { return m_asset.get(); }
    explicit operator bool() const { return m_asset != nullptr; }
    void Set(std::string path, std::shared_ptr<T> asset) {
        m_path = std::move(path);
        m_asset = std::move(asset);
    }
    void Reset() { Set({}, nullptr); }

private:
    std::string m_path;
    std::shared_ptr<T> m_asset;
};

}  // namespace rt
