#include "app/desktop_devices.h"

#include "runtime/core/haptics.h"
#include "runtime/sdl/sdl_audio_backend.h"

namespace app {

// The device opens on a thread of its own: the first frame never waits for it.
DesktopDevices::DesktopDevices(rt::Engine& engine) : m_audio(rt::sdl::SdlAudioBackend::OpenInBackground()) {
    m_audio.FollowFrames(engine);
    rt::Haptics::SetPlayer([this](const rt::Haptics::Pulse& p) { m_rumble.Play(p); });
}

DesktopDevices::~DesktopDevices() { rt::Haptics::SetPlayer(nullptr); }

}  // namespace app
