#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/behaviour.h"

namespace Kestu {

// Named states with enter, update and leave callbacks, advanced on every fixed step.
// Base of the sub-scenes; subclasses register their states in PreInitialize.
class StateMachine : public rt::Behaviour {
public:
    // Gets the seconds since the state was entered, the running step included.
    using onUpdateState = std::function<bool(double elapsedTime)>;
    using Callback = std::function<void()>;

    class State {
    public:
        State(std::string name, Callback enterCallback, onUpdateState updateCallback, Callback leaveCallback);
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        const std::string& Name() const { return m_name; }
        void SetName(std::string name) { m_name = std::move(name); }
        double StateTime() const { return m_stateTime; }

        void OnEnter();
        void OnLeave();
        // Adds the float step to the double clock, as the fixed step reports it.
        bool OnUpdate(float deltaTime);
        void ResetStateTime() { m_stateTime = 0; }

        bool HasUpdate() const { return static_cast<bool>(m_updateCallback); }

    private:
        std::string m_name;
        Callback m_enterCallback;
        onUpdateState m_updateCallback;
        Callback m_leaveCallback;
        double m_stateTime = 0;
    };

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    std::optional<std::string> CurStateName() const;
    State* CurState() const { return m_curState.get(); }
    float DeltaTime() const;

    virtual void PreInitialize();
    virtual bool Initialize();
    virtual void PostInitialize();

    bool IsState(std::string_view stateName) const { return stateName == m_curStateName; }
    // Called from a leave callback, the change is queued and made once the leave is over (after
    // the state being entered has been entered); the outer call returns the state current then.
    State* SetState(const std::string& stateName);
    // Callbacks in the order update, enter, leave.
    State* AddState(const std::string& name, onUpdateState updateCallback = nullptr, Callback enterCallback = nullptr,
                    Callback leaveCallback = nullptr);
    bool RemoveState(const std::string& name);
    void ResetStateTime();
    void PushState();
    void PopState();
    void ClearStack() { m_statckTable.clear(); }

    size_t StackSize() const { return m_statckTable.size(); }
    bool Initialized() const { return m_initialized; }

    // The name given to the last successful SetState; kept when the state is dropped.
    std::string m_curStateName;

protected:
    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

    const std::string& DisplayName() const;

private:
    // Shared so that a state removed from inside its own callback lives until the callback returns.
    std::unordered_map<std::string, std::shared_ptr<State>> m_stateTable;
    std::shared_ptr<State> m_curState;
    static constexpr int MAX_QUEUED_CHANGES = 16;
    void Leave(State& state);
    void TakeQueued();
    int m_leaving = 0;
    bool m_takingQueued = false;
    std::optional<std::string> m_queuedState;
    std::vector<std::shared_ptr<State>> m_statckTable;
    bool m_initialized = false;
};

}  // namespace Kestu
