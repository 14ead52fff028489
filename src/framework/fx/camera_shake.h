#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"
#include "runtime/render/camera.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// Shakes the main camera by jittering its orthographic size, decaying over the shake's duration.
class CameraShake : public rt::Behaviour {
public:
    RT_COMPONENT(CameraShake);

    bool debugMode = false;
    float shakeAmount = 0.1f;
    float shakeDuration = 0.5f;
    float shakePercentage = 0;
    float startAmount = 0;
    float startDuration = 0;
    bool isRunning = false;
    bool smooth = false;
    float smoothAmount = 5;

    CameraShake() = default;
    CameraShake(const CameraShake&) = delete;
    CameraShake& operator=(const CameraShake&) = delete;

    static CameraShake* Instance() { return s_instance.Get(); }

    // The camera the game draws the world with. Until the runtime has a camera component, the
    // application hands its camera over here; a shake may also be given one of its own.
    static void SetMainCamera(rt::Camera* camera) { s_mainCamera = camera; }
    static rt::Camera* MainCamera() { return s_mainCamera; }
    void SetCamera(rt::Camera* camera);
    rt::Camera* GetCamera() const { return m_camera; }

    void ShakeCamera();
    void ShakeCamera(float amount, float duration);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TakeCamera();
    void StartShake();
    rt::Routine Shake();

    float m_defValue = 0;
    rt::Camera* m_camera = nullptr;
    static inline rt::Ref<CameraShake> s_instance;
    static inline rt::Camera* s_mainCamera = nullptr;
};

}  // namespace Kestu
