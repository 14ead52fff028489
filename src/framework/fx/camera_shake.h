#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"
#include "runtime/template/type_registry.h"

namespace rt {
class SceneCamera;
}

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

    // The scene's main camera is taken at the start; another may be given (and remembered) here.
    void SetCamera(rt::SceneCamera* camera);
    rt::SceneCamera* GetCamera() const { return m_camera.Get(); }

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
    rt::Ref<rt::SceneCamera> m_camera;
    static inline rt::Ref<CameraShake> s_instance;
};

}  // namespace Kestu
