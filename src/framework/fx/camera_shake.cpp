#include "framework/fx/camera_shake.h"

#include <glm/common.hpp>

#include "runtime/core/random.h"
#include "runtime/core/time.h"

namespace Kestu {

void CameraShake::Awake() { s_instance = this; }

void CameraShake::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void CameraShake::Start() {
    TakeCamera();
    if (debugMode) ShakeCamera();
}

void CameraShake::TakeCamera() {
    if (!m_camera) m_camera = s_mainCamera;
    if (m_camera) m_defValue = m_camera->Size();
}

void CameraShake::SetCamera(rt::Camera* camera) {
    m_camera = camera;
    if (camera) m_defValue = camera->Size();
}

void CameraShake::OnDisable() {
    // The routine stops with the component; the camera must not keep a jittered size.
    if (isRunning && m_camera) m_camera->SetSize(m_defValue);
    isRunning = false;
}

void CameraShake::ShakeCamera() {
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    StartShake();
}

void CameraShake::ShakeCamera(float amount, float duration) {
    shakeAmount = amount;
    shakeDuration = duration;
    startAmount = amount;
    startDuration = duration;
    StartShake();
}

void CameraShake::StartShake() {
    if (isRunning || !IsActiveAndEnabled()) return;
    if (!m_camera) TakeCamera();
    if (!m_camera) return;
    isRunning = true;
    StartRoutine(Shake());
}

rt::Routine CameraShake::Shake() {
    while (shakeDuration > 0.01f) {
        const float r = rt::Random::Shared().Range(0.0f, shakeAmount);
        shakePercentage = startDuration > 0 ? shakeDuration / startDuration : 0.0f;
        shakeAmount = shakePercentage * startAmount;
        shakeDuration = glm::mix(shakeDuration, 0.0f, glm::clamp(rt::Time::DeltaTime(), 0.0f, 1.0f));
        m_camera->SetSize(m_defValue + r);
        co_await rt::NextFrame{};
    }
    m_camera->SetSize(m_defValue);
    isRunning = false;
}

}  // namespace Kestu

RT_REGISTER_TYPE(Kestu::CameraShake, "Kestu.CameraShake") {
    using C = Kestu::CameraShake;
    type.Field("debugMode", &C::debugMode);
    type.Field("shakeAmount", &C::shakeAmount);
    type.Field("shakeDuration", &C::shakeDuration);
    type.Field("smooth", &C::smooth);
    type.Field("smoothAmount", &C::smoothAmount);
}
