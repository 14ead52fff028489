#pragma once
#include <memory>
#include <string>

#include "runtime/core/behaviour.h"

namespace Combyx {

// Multiplies the opacity of everything drawn under its object (the hint layer).
class OpacityGroup : public rt::Behaviour {
public:
    float m_alpha = 1.0f;
    std::unique_ptr<rt::Component> Clone() const override;
    std::string TypeName() const override { return "Combyx.OpacityGroup"; }
};

}  // namespace Combyx
