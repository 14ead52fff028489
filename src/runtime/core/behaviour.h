#pragma once
#include "runtime/core/component.h"
#include "runtime/core/routine.h"

namespace rt {

// A component with an enabled flag that takes part in the frame: OnEnable, Start (before its
// first Update), FixedUpdate, Update, LateUpdate, OnDisable, and application pause/focus.
// Its routines stop when it is disabled or destroyed.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

private:
    void Enter();  // became active and enabled
    void Leave();  // stopped being active and enabled

    bool m_enabled = true;
    bool m_live = false;  // OnEnable ran and OnDisable has not
    bool m_started = false;
    bool m_startQueued = false;
    int m_listIndex = -1;  // slot in the engine's frame list
    friend class GameObject;
    friend class Engine;
};

}  // namespace rt
