/*
 * Keeps a table of named states and moves one current state through its enter, update and leave
 * callbacks. SetState leaves the old state and enters the new one; FixedUpdate advances whichever
 * is current. Requests made during a leave go into a single slot, m_queuedState, which TakeQueued
 * empties once no leave is running. States are held by shared pointers, so a callback may change
 * the table or the current state while it runs.
 */
#include "framework/core/state_machine.h"

#include "framework/core/log.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"

namespace Kestu {

StateMachine::State::State(std::string name, Callback enterCallback, onUpdateState updateCallback,
                           Callback leaveCallback)
    : m_name(std::move(name)),
      m_enterCallback(std::move(enterCallback)),
      m_updateCallback(std::move(updateCallback)),
      m_leaveCallback(std::move(leaveCallback)) {}

void StateMachine::State::OnEnter() {
    m_stateTime = 0;
    if (m_enterCallback) m_enterCallback();
}

void StateMachine::State::OnLeave() {
    if (m_leaveCallback) m_leaveCallback();
}

bool StateMachine::State::OnUpdate(float deltaTime) {
    // The clock moves before the callback, so with a step of 0.02 the first update sees about
    // 0.02, not 0.
    m_stateTime += deltaTime;
    if (!m_updateCallback) return false;
    return m_updateCallback(m_stateTime);
}

std::optional<std::string> StateMachine::CurStateName() const {
    if (!m_curState) return std::nullopt;
    return m_curState->Name();
}

float StateMachine::DeltaTime() const { return rt::Time::DeltaTime(); }

const std::string& StateMachine::DisplayName() const { return gameObject().Name(); }

void StateMachine::Awake() {
    if (m_initialized) return;
    PreInitialize();
    if (Initialize()) PostInitialize();
}

void StateMachine::PreInitialize() { Log::Trace("PreInitialize state machine."); }

// m_initialized is private, so an override has to call this one, or a later Awake would run the
// set-up again.
bool StateMachine::Initialize() {
    m_initialized = true;
    return true;
}

void StateMachine::PostInitialize() {}

// Drops the state without its leave callback; setting the same name afterwards enters it again.
void StateMachine::OnDisable() { m_curState.reset(); }

void StateMachine::FixedUpdate() {
    if (!m_curState) return;
    // The local copy keeps the state alive if its update callback switches or removes it.
    std::shared_ptr<State> state = m_curState;
    state->OnUpdate(rt::Time::DeltaTime());
}

StateMachine::State* StateMachine::SetState(const std::string& stateName) {
    auto it = m_stateTable.find(stateName);
    if (it == m_stateTable.end()) {
        Log::Error("[" + DisplayName() + "] Not registered state - " + stateName);
        return nullptr;
    }
    if (m_leaving > 0) {
        // Entering from inside a leave would leave the same state again without end: the change
        // waits until the leave is over (the last one asked wins).
        m_queuedState = stateName;
        return nullptr;
    }
    if (m_curState && m_curState->Name() == stateName) return nullptr;
    std::shared_ptr<State> next = it->second;  // the table may change inside the callbacks
    if (m_curState) {
        std::shared_ptr<State> old = m_curState;
        Leave(*old);
        m_curState.reset();
    }
    Log::Trace("[" + DisplayName() + "] Set state: " + stateName);
    // Name and state are both set before the enter callback, so a SetState made inside it leaves
    // this state in the normal way.
    m_curStateName = stateName;
    m_curState = next;
    next->OnEnter();
    TakeQueued();
    return m_curState.get();
}

void StateMachine::Leave(State& state) {
    ++m_leaving;
    state.OnLeave();
    --m_leaving;
}

void StateMachine::TakeQueued() {
    if (m_takingQueued) return;  // the loop below takes what the inner changes queue
    m_takingQueued = true;
    // Leave callbacks that keep asking for other states would ping-pong for ever: stop after a few.
    for (int n = 0; m_queuedState && m_leaving == 0; ++n) {
        std::string name = std::move(*m_queuedState);
        m_queuedState.reset();
        // Sixteen changes are made; the seventeenth, met at n == 16, is dropped with the slot
        // already emptied.
        if (n == MAX_QUEUED_CHANGES) {
            Log::Warning("[" + DisplayName() + "] Too many state changes asked while leaving; dropped " + name);
            break;
        }
        SetState(name);
    }
    m_takingQueued = false;
}

StateMachine::State* StateMachine::AddState(const std::string& name, onUpdateState updateCallback,
                                            Callback enterCallback, Callback leaveCallback) {
    // A duplicate name keeps the first state and returns null.
    if (m_stateTable.count(name)) return nullptr;
    auto state = std::make_shared<State>(name, std::move(enterCallback), std::move(updateCallback),
                                         std::move(leaveCallback));
    State* raw = state.get();
    m_stateTable.emplace(name, std::move(state));
    return raw;
}

bool StateMachine::RemoveState(const std::string& name) {
    auto it = m_stateTable.find(name);
    if (it == m_stateTable.end()) return false;
    std::shared_ptr<State> removed = it->second;
    if (m_curState == removed) {
        Leave(*removed);
        if (m_curState == removed) m_curState.reset();
    }
    // Erased by name, as the leave callback may have changed the table and made the iterator
    // invalid.
    m_stateTable.erase(name);
    TakeQueued();
    return true;
}

void StateMachine::ResetStateTime() {
    if (m_curState) m_curState->ResetStateTime();
}

void StateMachine::PushState() {
    if (m_curState) m_statckTable.push_back(m_curState);
}

void StateMachine::PopState() {
    if (m_statckTable.empty()) return;
    // Goes back by name through the table: if the pushed state was removed since, SetState logs an
    // error and the current state stays.
    std::string name = m_statckTable.back()->Name();
    m_statckTable.pop_back();
    SetState(name);
}

}  // namespace Kestu
