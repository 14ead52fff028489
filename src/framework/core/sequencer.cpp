/*
 * Runs queued steps in one routine: Run starts it, the steps are called in turn, and the end
 * callback follows one frame end after the queue is empty.
 */
#include "framework/core/sequencer.h"

#include "framework/core/log.h"
#include "runtime/core/game_object.h"

namespace Kestu::Sys {

void Sequencer::Run() {
    if (m_isRunning) return;
    if (!IsActiveAndEnabled()) {
        Log::Error("Sequencer on " + gameObject().Name() + " cannot run while inactive.");
        return;
    }
    m_isRunning = true;
    m_curProcessor.reset();
    StartRoutine(RunRoutine());
}

rt::Routine Sequencer::RunRoutine() {
    while (!m_processorList.empty()) {
        Processor processor = std::move(m_processorList.front());
        m_processorList.pop_front();
        // Set before the call, so a trigger fired inside the step clears it and the wait below is
        // skipped.
        m_curProcessor = processor;
        const unsigned serial = ++m_serial;
        // A trigger kept by a step that already finished must not end a later one.
        rt::Ref<Sequencer> self(this);
        NextTriggerCallback trigger = [self, serial] {
            if (Sequencer* s = self.Get(); s && s->m_serial == serial) s->m_curProcessor.reset();
        };
        if (processor(*this, std::move(trigger))) m_curProcessor.reset();
        while (m_curProcessor) co_await rt::EndOfFrame{};
    }
    // Cleared first, so the end callback can add steps and call Run again.
    m_isRunning = false;
    co_await rt::EndOfFrame{};
    if (m_endCallback) m_endCallback();
}

}  // namespace Kestu::Sys
