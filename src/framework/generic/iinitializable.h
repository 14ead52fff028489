#pragma once
#include <cstdint>

namespace Kestu::Generic {

// Something an Initializer starts when its object is created.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual int32_t InitializeOrder() const = 0;
    virtual void Initialize() = 0;
};

}  // namespace Kestu::Generic
