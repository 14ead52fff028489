/*
 * Walks the listed components in order and initializes each one that implements the interface. A
 * bad entry is logged with its index and skipped, so later entries still start.
 */
#include "framework/generic/initializer.h"

#include <string>

#include "framework/core/log.h"
#include "framework/generic/iinitializable.h"
#include "runtime/core/game_object.h"

namespace Kestu::Generic {

void Initializer::SetInitializables(const std::vector<rt::Component*>& components) {
    m_initializableArray.clear();
    for (rt::Component* c : components) m_initializableArray.emplace_back(c);
}

void Initializer::Awake() {
    for (size_t i = 0; i < m_initializableArray.size(); ++i) {
        rt::Component* c = m_initializableArray[i].Get();
        // The cast gives null for a null pointer as well as a wrong type, so one test covers both.
        auto* target = dynamic_cast<IInitializable*>(c);
        if (!target) {
            Log::Error("[" + gameObject().Name() + "] Initializer entry " + std::to_string(i) +
                       (c ? " is not initializable - " + c->Name() : " is missing"));
            continue;
        }
        target->Initialize();
    }
}

}  // namespace Kestu::Generic
