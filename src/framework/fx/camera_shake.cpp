/*
 * Shakes a camera by adding a random amount to its orthographic size each frame. ShakeCamera sets
 * the strength and StartShake starts the routine, which works shakeAmount and shakeDuration down
 * and then puts m_defValue back. TakeCamera or SetCamera has to record m_defValue first, since the
 * jitter is measured from it.
 */
#include "framework/fx/camera_shake.h"

#include <glm/common.hpp>

#include "runtime/core/random.h"
#include "runtime/core/time.h"
#include "runtime/ui/scene_camera.h"

namespace Kestu {

void CameraShake::Awake() { s_instance = this; }

void CameraShake::OnDestroy() {
    // An older instance destroyed late must not clear the pointer to a newer one.
    if (s_instance == this) s_instance = nullptr;
}

void CameraShake::Start() {
    TakeCamera();
    if (debugMode) ShakeCamera();
}

void CameraShake::TakeCamera() {
    if (!m_camera) m_camera = rt::SceneCamera::Main();
    if (rt::SceneCamera* camera = m_camera.Get()) m_defValue = camera->OrthographicSize();
}

void CameraShake::SetCamera(rt::SceneCamera* camera) {
    m_camera = camera;
    if (camera) m_defValue = camera->OrthographicSize();
}

void CameraShake::OnDisable() {
    // The routine stops with the component; the camera must not keep a jittered size.
    if (isRunning)
        if (rt::SceneCamera* camera = m_camera.Get()) camera->SetOrthographicSize(m_defValue);
    isRunning = false;
}

void CameraShake::ShakeCamera() {
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    StartShake();
}

void CameraShake::ShakeCamera(float amount, float duration) {
    // While a shake is running no second routine starts, but the loop reads these values on its
    // next pass and carries on at the new strength.
    shakeAmount = amount;
    shakeDuration = duration;
    startAmount = amount;
    startDuration = duration;
    StartShake();
}

void CameraShake::StartShake() {
    if (isRunning || !IsActiveAndEnabled()) return;
    if (!m_camera) TakeCamera();
    if (!m_camera) return;  // no camera in the scene: nothing to shake
    isRunning = true;
    StartRoutine(Shake());
}

rt::Routine CameraShake::Shake() {
    while (shakeDuration > 0.01f) {
        const float r = rt::Random::Shared().Range(0.0f, shakeAmount);
        shakePercentage = startDuration > 0 ? shakeDuration / startDuration : 0.0f;
        shakeAmount = shakePercentage * startAmount;
        // Each frame removes a fraction of what is left, so the value is not a length in seconds:
        // starting from 1 it takes about 4.6 seconds to reach 0.01. The clamp keeps a frame longer
        // than a second from pushing it below zero.
        shakeDuration = glm::mix(shakeDuration, 0.0f, glm::clamp(rt::Time::DeltaTime(), 0.0f, 1.0f));
        rt::SceneCamera* camera = m_camera.Get();
        if (!camera) break;  // destroyed mid-shake
        camera->SetOrthographicSize(m_defValue + r);
        co_await rt::NextFrame{};
    }
    if (rt::SceneCamera* camera = m_camera.Get()) camera->SetOrthographicSize(m_defValue);
    isRunning = false;
}

}  // namespace Kestu

// The start values, shakePercentage and isRunning belong to a shake in progress and are not
// registered.
RT_REGISTER_TYPE(Kestu::CameraShake, "Kestu.CameraShake") {
    using C = Kestu::CameraShake;
    type.Field("debugMode", &C::debugMode);
    type.Field("shakeAmount", &C::shakeAmount);
    type.Field("shakeDuration", &C::shakeDuration);
    type.Field("smooth", &C::smooth);
    type.Field("smoothAmount", &C::smoothAmount);
}
