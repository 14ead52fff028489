#pragma once

namespace rt {

class GameObject;
class Transform;

// Copies a live object tree field by field through the type registry: every registered field is
// copied; references and bindings that point into the copied tree are redirected to the copy,
// those pointing outside are kept. Components of unregistered classes fall back to
// Component::Clone() or are left out with one warning per class. The copy is built inactive, so
// every component exists before any Awake runs, then takes the original's active flag.
class ObjectCopier {
public:
    static GameObject* Copy(const GameObject& original, Transform* parent);
};

}  // namespace rt
