#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>

namespace rt {

// How a tweened value is carried internally: up to four floats, interpolated component-wise, or a
// rotation interpolated along the shorter arc.
enum class TweenValueKind { Vector, Quaternion };

template <class T>
concept ColourLike = requires(T c) {
    { c.r } -> std::convertible_to<float>;
    { c.g } -> std::convertible_to<float>;
    { c.b } -> std::convertible_to<float>;
    { c.a } -> std::convertible_to<float>;
};

// The value types a generic tween accepts. Any colour type with float members r, g, b, a fits,
// so the drawing layer's colour needs no code here.
template <class T, class = void>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static glm::vec4 Pack(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<glm::vec2> {
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static glm::vec4 Pack(const glm::vec2& v) { return {v, 0.0f, 0.0f}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static glm::vec4 Pack(const glm::vec3& v) { return {v, 0.0f}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::vec4> {
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static glm::vec4 Pack(const glm::vec4& v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};
template <>
struct TweenValue<glm::quat> {
    static constexpr TweenValueKind KIND = TweenValueKind::Quaternion;
    static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};
template <class T>
struct TweenValue<T, std::enable_if_t<ColourLike<T> && !std::is_same_v<T, glm::vec4>>> {
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static glm::vec4 Pack(const T& c) { return {c.r, c.g, c.b, c.a}; }
    static T Unpack(const glm::vec4& v) {
        T c{};
        c.r = v.x;
        c.g = v.y;
        c.b = v.z;
        c.a = v.w;
        return c;
    }
};

}  // namespace rt
