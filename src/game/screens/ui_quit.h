#pragma once
#include "framework/ui/ui_layer.h"

namespace Combyx {

// Asks before the application ends (the back key with nothing else to close).
class UIQuit : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIQuit);

    void OnMoreGames();
    void OnQuit();
};

}  // namespace Combyx
