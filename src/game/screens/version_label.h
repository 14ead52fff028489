#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"

namespace Combyx {

// The small version line: its own label reads "VERSION: " and the application's version.
class Version : public rt::Behaviour {
public:
    RT_COMPONENT(Version);

protected:
    void Start() override;
};

}  // namespace Combyx
