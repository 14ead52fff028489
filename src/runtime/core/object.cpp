#include "runtime/core/object.h"

namespace rt {

Object::Object() : m_life(std::make_shared<LifeBlock>()) { m_life->object = this; }

Object::~Object() { m_life->object = nullptr; }

void Object::Destroy(Object* object) {
    if (object) object->RequestDestroy(false);
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->RequestDestroy(true);
}

}  // namespace rt
