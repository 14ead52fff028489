/*
 * Writes the application's version once, at start, into the text on the same object, and does
 * nothing when there is none.
 */
#include "game/screens/version_label.h"

#include <string>

#include "framework/platform/device.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/text.h"

namespace Combyx {

void Version::Start() {
    if (auto* text = GetComponent<rt::Text>()) text->SetText("VERSION: " + std::string(Kestu::Sys::Device::Version()));
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::Version, "Combyx.Version") {}
