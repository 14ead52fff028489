#pragma once

namespace rt {

// Progress of a background scene load. Activation waits while AllowSceneActivation is false;
// progress stays at 0.9 until then.
class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

private:
    float m_progress = 0;
    bool m_done = false;
    bool m_allowActivation = true;
    friend class Engine;
};

}  // namespace rt
