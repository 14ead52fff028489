#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct LifeBlock {
    Object* object = nullptr;
};

// Base of everything that lives in a scene (game objects and components): a name and a life
// block that weak handles (`Ref`) watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::shared_ptr<LifeBlock>& Life() const { return m_life; }

    // Deferred to the end of the frame; Refs answer null from then on.
    static void Destroy(Object* object);
    // Destroyed at once (for tools and pools that must not wait a frame).
    static void DestroyImmediate(Object* object);

    // Objects alive in this process (game objects and components): a soak watches it stay flat.
    static std::size_t LiveCount();

protected:
    virtual void RequestDestroy(bool immediate) = 0;

    std::string m_name;

private:
    std::shared_ptr<LifeBlock> m_life;
};

}  // namespace rt
