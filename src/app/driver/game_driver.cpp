/*
 * Runs the whole game inside the program at a fixed step, so that a run can be repeated frame by
 * frame. The constructor fixes the random seed, the clock and the network state, then sets up
 * settings, engine, services and UI in that order and opens a scene. Pointer and key calls feed
 * the input and then take a Step, which waits for scene loads, moves the clock on, steps the
 * engine and, with a window, paces to real time. Started() must be true before stepping or finding
 * objects, since both use the engine.
 */
#include "app/driver/game_driver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/app_options.h"
#include "app/desktop_services.h"
#include "app/main_loop.h"
#include "app/window_frames.h"
#include "framework/platform/device.h"
#include "framework/ui/ui_layer.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/intro_scene.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/application.h"
#include "runtime/core/async_operation.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/random.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/sdl/sdl_window.h"
#include "runtime/storage/settings_keeper.h"
#include "runtime/template/templates.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/object_path.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_system.h"

namespace app {

// Seed, clock and network state are set before the engine exists, so start-up code already sees
// them. When no window opens, the constructor returns early and leaves the engine null.
GameDriver::GameDriver(const AppOptions& options, const std::function<void()>& prepare) : m_clock(options.clockStart) {
    rt::Random::Shared().InitState(options.seed);
    rt::Clock::SetOverride(m_clock);
    Kestu::Sys::Device::SetReachableOverride(options.online);
    // Headless this size stays, and reference and pixel coordinates are the same; a window puts
    // its own pixel size in its place.
    rt::Screen::SetSize(glm::ivec2(REFERENCE));
    if (!options.headless) {
        m_window = OpenGameWindow("Combyx");
        if (!m_window) {
            rt::DebugLog::Error("No window could be opened. Run with --headless to drive the game without a display.");
            return;
        }
        m_window->PresentEmpty();
        rt::Screen::SetSize(m_window->PixelSize());
        rt::Screen::SetDpi(m_window->Dpi());
    }
    OpenSettings();
    if (prepare) prepare();
    m_engine = std::make_unique<rt::Engine>();
    m_keeper = std::make_unique<rt::SettingsKeeper>(*m_engine);
    rt::Templates::Install(*m_engine);
    m_audio = std::make_unique<rt::AudioEngine>(std::make_unique<rt::SilentAudioBackend>());
    m_audio->FollowFrames(*m_engine);
    // The stand-in sheets show (an interstitial's, a store's) as a player sees them.
    m_services = std::make_unique<DesktopServices>(*m_engine, options, true);
    rt::UiSystem::Install(*m_engine, m_window ? &m_window->Renderer() : nullptr);
    m_started = OpenScene(*m_engine, options);
}

GameDriver::~GameDriver() {
    if (!m_engine) return;
    if (m_window) RememberPlacement(*m_window);
    // What was given the engine goes before it. The window goes with the members after this body,
    // when the UI no longer draws through its renderer.
    rt::UiSystem::Uninstall();
    m_services.reset();
    m_keeper.reset();  // writes what changed
    m_engine.reset();
    m_audio.reset();
    rt::Clock::SetOverride(std::nullopt);
    Kestu::Sys::Device::SetReachableOverride(std::nullopt);
}

void GameDriver::WaitForSceneLoads() {
    // The intro prepares the main scene on a worker; a generous bound, not a timing.
    rt::GameObject* go = rt::ObjectPath::Find(*m_engine, "IntroScene");
    auto* intro = go ? go->GetComponent<Combyx::IntroScene>() : nullptr;
    // Null without an intro or a load, and the loop below is then skipped. A load counts as ready
    // from progress 0.9, done or not; after 60 s the wait is given up and the frame goes ahead.
    const rt::AsyncOperation* load = intro ? intro->LoadOperation().get() : nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The load's progress is taken up by the engine's frame: frames of no time pass meanwhile.
    while (load && !load->IsDone() && load->Progress() < 0.9f && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Neither m_clock nor m_frames moves here, so the time the worker takes does not show in
        // the run.
        m_engine->Step(0.0f);
    }
}

void GameDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        WaitForSceneLoads();
        // The clock moves before the engine steps, so code in the frame reads that frame's own
        // time.
        m_clock = m_clock.AddSeconds(FRAME);
        rt::Clock::SetOverride(m_clock);
        m_engine->Step(FRAME);
        ++m_frames;
        if (m_window) ShowFrame();
    }
}

// Draws nothing itself: it empties the event queue, dropping all but a quit, and waits until the
// frame is due.
void GameDriver::ShowFrame() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT) rt::Application::Quit();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
#ifdef __EMSCRIPTEN__
    // A page shows the frame only once the program gives the browser its turn, late or not.
    emscripten_sleep(m_nextFrame > now ? static_cast<unsigned>((m_nextFrame - now) * 1000.0) : 0);
#else
    if (m_nextFrame > now) SDL_Delay(static_cast<Uint32>((m_nextFrame - now) * 1000.0));
#endif
    // Lost time is not made up for. A frame due at 10.000 s but reached at 10.030 puts the next at
    // 10.047; reached at 9.990, it waits 10 ms and the next is due at about 10.017.
    m_nextFrame = std::max(now, m_nextFrame) + FRAME;
}

void GameDriver::Hold(float seconds) {
    if (!m_window) return;
    // The end is kept in counter ticks, so the loop compares whole numbers. The 5 ms pauses keep
    // it from spinning.
    const Uint64 end = SDL_GetPerformanceCounter() + Uint64(double(seconds) * double(SDL_GetPerformanceFrequency()));
    while (SDL_GetPerformanceCounter() < end && !rt::Application::QuitRequested()) {
        SDL_Event ev;
        // Events wait for the next step, the window's close aside.
        SDL_PumpEvents();
        if (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) rt::Application::Quit();
#ifdef __EMSCRIPTEN__
        emscripten_sleep(5);
#else
        SDL_Delay(5);
#endif
    }
    m_nextFrame = 0;  // the pace starts again from now
}

// Rounds up to whole frames: 0.51 s is 30.6 frames, so 31. The small amount taken off keeps a
// float error just above a whole number, such as 30.0001, from adding a frame.
void GameDriver::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / FRAME - 1e-3f))); }

bool GameDriver::QuitRequested() const { return rt::Application::QuitRequested(); }

// Each axis is scaled on its own: in a window of 540 x 1920 pixels the reference point (540, 960)
// lies at (270, 960).
glm::vec2 GameDriver::ToScreen(glm::vec2 reference) { return reference * glm::vec2(rt::Screen::Size()) / REFERENCE; }
glm::vec2 GameDriver::ToReference(glm::vec2 screen) { return screen * REFERENCE / glm::vec2(rt::Screen::Size()); }

// The event is fed before the step so that this very frame handles it.
void GameDriver::Press(glm::vec2 p) {
    rt::Input::FeedPointerDown(0, ToScreen(p));
    Step();
}
void GameDriver::MoveTo(glm::vec2 p) {
    rt::Input::FeedPointerMove(0, ToScreen(p));
    Step();
}
void GameDriver::Release(glm::vec2 p) {
    rt::Input::FeedPointerUp(0, ToScreen(p));
    Step();
}
// Down and up fall in separate frames, so a tap takes two.
void GameDriver::Tap(glm::vec2 p) {
    Press(p);
    Release(p);
}
void GameDriver::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    Press(from);
    // At least one move, even for 0 s. With 4 steps from x = 0 to 100 the moves go to 25, 50, 75
    // and 100, and the release adds no distance.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / FRAME)));
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
    Release(to);
}
void GameDriver::BackKey() {
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    Step();
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    Step();
}

Kestu::UI::UILayer* GameDriver::OpenScreen(std::string_view name) const {
    if (!Kestu::UI::UIManager::IsValidInstance()) return nullptr;
    Kestu::UI::UILayer* layer = Kestu::UI::UIManager::Instance()->Find(name);
    return layer && layer->gameObject().ActiveInHierarchy() ? layer : nullptr;
}

rt::GameObject* GameDriver::Find(std::string_view path) const {
    // In "Result/Content/Lower/Next" the screen is "Result" and the rest is looked up below it. An
    // open screen claims its name: if the rest is missing there the answer is null, and the
    // scene's roots are not searched.
    const size_t slash = path.find('/');
    if (Kestu::UI::UILayer* layer = OpenScreen(path.substr(0, slash))) {
        if (slash == std::string_view::npos) return &layer->gameObject();
        if (rt::Transform* t = layer->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        return nullptr;
    }
    return rt::ObjectPath::Find(*m_engine, path);
}

std::optional<glm::vec2> GameDriver::PointOf(std::string_view path) const {
    rt::GameObject* go = Find(path);
    if (!go) return std::nullopt;
    return ToReference(rt::ObjectPath::ScreenPoint(*go, rt::Screen::Size()));
}

std::optional<std::string> GameDriver::TextOf(std::string_view path) const {
    rt::GameObject* go = Find(path);
    return go ? rt::ObjectPath::TextOf(*go) : std::nullopt;
}

std::string GameDriver::TopScreen() const {
    if (!Kestu::UI::UIManager::IsValidInstance()) return {};
    const Kestu::UI::UIManager* ui = Kestu::UI::UIManager::Instance();
    const std::vector<Kestu::UI::UILayer*> popups = ui->PopupStack();
    if (!popups.empty()) return popups.back()->gameObject().Name();
    if (Kestu::UI::UILayer* hud = ui->CurrentHud()) return hud->gameObject().Name();
    return {};
}

bool GameDriver::Screenshot(const std::filesystem::path& png) {
    // The window may have been resized since the last picture.
    if (!m_renderer) m_renderer = std::make_unique<rt::SoftwareRenderer>(rt::Screen::Size());
    else m_renderer->Resize(rt::Screen::Size());
    if (!m_window) {
        rt::UiSystem::DrawFrame(*m_renderer);
        return rt::ImageCodec::SavePng(m_renderer->Frame(), png);
    }
    // Beside a window the picture is a reference to hold the window against: every graphic drawn
    // afresh into a list of its own, so neither what canvases hand on nor the damage the window's
    // next frame is drawn by changes.
    rt::DrawList list;
    // Caching must be on again before the return, or the window's later frames would be built
    // without it.
    rt::Canvas::SetDrawCaching(false);
    rt::UiSystem::BuildFrame(list, m_renderer->OutputSize());
    rt::Canvas::SetDrawCaching(true);
    const rt::SceneCamera* camera = rt::SceneCamera::Main();
    m_renderer->BeginFrame(camera ? camera->BackgroundColor() : rt::Color::FromHex(0xF4F1EA));
    m_renderer->Submit(list);
    m_renderer->EndFrame();
    return rt::ImageCodec::SavePng(m_renderer->Frame(), png);
}

}  // namespace app

namespace app {
// Points into the driver's own renderer, so the next screenshot changes the picture behind it and
// the pointer ends with the driver.
const rt::Image* GameDriver::LastFrame() const { return m_renderer ? &m_renderer->Frame() : nullptr; }
}  // namespace app
