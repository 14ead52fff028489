#pragma once

namespace Kestu::Internal {

// Implemented by a component of a pooled object that must reset itself between uses.
class IReusableObject {
public:
    virtual ~IReusableObject() = default;
    // Handed out by the pool, before it is placed and switched on.
    virtual void OnActiveReusable() = 0;
    // Returned to the pool, before it is switched off.
    virtual void OnInactiveResuable() = 0;
};

}  // namespace Kestu::Internal
