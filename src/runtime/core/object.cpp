/*
 * Counts live objects and ties each one to its life block, which the destructor clears so that
 * handles still holding the block answer null.
 */
#include "runtime/core/object.h"

#include <atomic>

namespace rt {

namespace {
// Relaxed order is enough because the count guards no other data.
std::atomic<std::size_t> g_live{0};
}

Object::Object() : m_life(std::make_shared<LifeBlock>()) {
    m_life->object = this;
    g_live.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    m_life->object = nullptr;
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t Object::LiveCount() { return g_live.load(std::memory_order_relaxed); }

void Object::Destroy(Object* object) {
    if (object) object->RequestDestroy(false);
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->RequestDestroy(true);
}

}  // namespace rt
