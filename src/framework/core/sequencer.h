#pragma once
#include <deque>
#include <functional>
#include <optional>

#include "runtime/core/behaviour.h"

namespace Kestu::Sys {

// Runs start-up steps one after another. A step either finishes during its call (answers true)
// or later, through the trigger it was given; the next step starts at the end of the frame in
// which the previous one finished, or at once when it finished during its call.
class Sequencer : public rt::Behaviour {
public:
    using NextTriggerCallback = std::function<void()>;
    using EndCallback = std::function<void()>;
    using Processor = std::function<bool(Sequencer&, NextTriggerCallback)>;

    Sequencer() = default;
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    void Initialize(EndCallback endCallback) { m_endCallback = std::move(endCallback); }
    void AddProcessor(Processor processor) { m_processorList.push_back(std::move(processor)); }
    void Run();
    // Finishes the step being waited for, like its trigger.
    void OnEndProcess() { m_curProcessor.reset(); }

    bool IsRunning() const { return m_isRunning; }
    size_t PendingCount() const { return m_processorList.size(); }

private:
    rt::Routine RunRoutine();

    std::deque<Processor> m_processorList;
    EndCallback m_endCallback;
    bool m_isRunning = false;
    std::optional<Processor> m_curProcessor;
    unsigned m_serial = 0;  // which step a trigger belongs to
};

}  // namespace Kestu::Sys
