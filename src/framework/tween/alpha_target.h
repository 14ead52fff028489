#pragma once

namespace Kestu::Tween {

// Something with an opacity that an AlphaTweener can fade besides the toolkit's canvas groups,
// sprites and graphics (a material-like fade of a custom drawer).
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Kestu::Tween
