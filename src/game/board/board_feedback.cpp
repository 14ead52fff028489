#include "game/board/board_feedback.h"

#include "framework/core/log.h"

namespace Combyx {

void BoardFeedback::ShowMessageBox(std::string_view title, std::string_view text) {
    Kestu::Log::Warning(std::string(title) + ": " + std::string(text));
    if (Message()) Message()(title, text);
}

}  // namespace Combyx
