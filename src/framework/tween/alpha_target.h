#pragma once

namespace Kestu::Tween {

// Something with an opacity that an AlphaTweener can fade (a canvas group, an image, a text).
// The interface toolkit's graphics are reached through adapters that implement it.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Kestu::Tween
