/*
 * Writes the slot's two messages: a refused second claim is only informational, while asking for a
 * missing instance is fatal level.
 */
#include "framework/generic/instance_slot.h"

#include <string>

#include "framework/core/log.h"

namespace Kestu::Generic {

void InstanceLog::AlreadyAllocated(std::string_view className) {
    Log::Info("Already allocated instance. Instance type: " + std::string(className));
}

void InstanceLog::Missing(std::string_view className) {
    Log::Fatal("Invalid instance - " + std::string(className));
}

}  // namespace Kestu::Generic
