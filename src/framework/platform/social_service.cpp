/*
 * Keeps an initialized flag and an activation count in memory. Init sets the flag before it runs
 * onReady, so the callback already sees it set.
 */
#include "framework/platform/social_service.h"

namespace Kestu::Sys {
namespace {
bool s_initialized = false;
int32_t s_activations = 0;
}  // namespace

bool SocialService::IsInitialized() { return s_initialized; }

void SocialService::Init(std::function<void()> onReady) {
    s_initialized = true;
    if (onReady) onReady();
}

void SocialService::ActivateApp() { ++s_activations; }
int32_t SocialService::Activations() { return s_activations; }

void SocialService::Reset() {
    s_initialized = false;
    s_activations = 0;
}

}  // namespace Kestu::Sys
