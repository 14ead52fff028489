#pragma once
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/ref.h"

namespace Kestu::Generic {

class IInitializable;

// Initializes the components listed on it, in list order, when its object is created.
// Entries are components that implement IInitializable; set them before the object wakes.
class Initializer : public rt::Component {
public:
    Initializer() = default;
    Initializer(const Initializer&) = delete;
    Initializer& operator=(const Initializer&) = delete;

    void SetInitializables(const std::vector<rt::Component*>& components);
    size_t Count() const { return m_initializableArray.size(); }

protected:
    void Awake() override;
    void OnDestroy() override {}

private:
    std::vector<rt::Ref<rt::Component>> m_initializableArray;
};

}  // namespace Kestu::Generic
