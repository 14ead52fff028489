// Draws Scenes/ThemePreview under the managers of Scenes/Startup once per theme and mode and
// writes each frame as a PNG, so a theme can be judged by eye in both modes.
//
//   combyx-themepreview OUT_DIR [--width 540]
//
// Besides one picture per theme and mode it writes sheet.png: every theme in a column, day above
// night, for comparing them side by side.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/options.h"
#include "framework/ui/theme_manager.h"
#include "game/progress/contents_configure.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/core/scene.h"
#include "runtime/input/screen.h"
#include "runtime/render/rgb_image.h"
#include "runtime/render/software_renderer.h"
#include "runtime/storage/settings_store.h"
#include "runtime/template/templates.h"
#include "runtime/ui/frame_capture.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_system.h"

namespace {
// Looks among the active scene's roots for one named root, then follows rest below it; an empty
// rest means the root itself. A root with the right name but no such path is passed over, so a
// later root of the same name can still match. Returns null when nothing fits, and callers test
// for that.
rt::GameObject* FindInScene(rt::Engine& engine, const std::string& root, const std::string& rest) {
    for (rt::Transform* t : engine.ActiveScene().RootTransforms())
        if (t->gameObject().Name() == root)
            if (rt::Transform* found = rest.empty() ? t : t->Find(rest)) return &found->gameObject();
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        const bool help = argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
        std::fprintf(help ? stdout : stderr,
                     "usage: combyx-themepreview OUT_DIR [--width 540]\n"
                     "Draws the theme preview screen for every theme, day and night, into OUT_DIR.\n");
        // Exit codes: 0 for help or success, 2 for bad arguments, 1 for a failure while drawing or
        // saving.
        return help ? 0 : 2;
    }
    const std::filesystem::path out = argv[1];
    int width = 540;
    // The option is read only straight after OUT_DIR. Text that is not a number gives 0 from atoi,
    // which the range check below turns away.
    if (argc >= 4 && std::string(argv[2]) == "--width") width = std::atoi(argv[3]);
    if (width < 108 || width > 2160) {
        std::fprintf(stderr, "width must be 108 to 2160\n");
        return 2;
    }
    // With an error code the call does not throw; a folder that could not be made shows up later
    // as a failed save.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    rt::Paths::SetExecutablePath(argv[0]);
    rt::SettingsStore::SetCurrent(std::make_unique<rt::SettingsStore>());

    // A portrait 9:16 frame in whole pixels: 540 gives 960, and 541 gives 961 because the division
    // drops the fraction.
    const glm::ivec2 screen{width, width * 16 / 9};
    {
        // The engine and renderer live in this inner block so that they are destroyed before the
        // settings store is cleared at the end.
        rt::Engine engine;
        rt::Templates::Install(engine);
        rt::Screen::SetSize(screen);
        rt::SoftwareRenderer renderer(screen);
        rt::UiSystem::Install(engine, &renderer);
        rt::Templates::RegisterScene(engine, "Startup", "Scenes/Startup");
        rt::Templates::RegisterScene(engine, "ThemePreview", "Scenes/ThemePreview");
        constexpr float FRAME = 1.0f / 60.0f;
        // Startup is loaded and stepped first because the managers looked up below come from it;
        // ThemePreview is then drawn under them.
        engine.LoadScene("Startup");
        engine.Step(FRAME);
        engine.LoadScene("ThemePreview");
        engine.Step(FRAME);
        Kestu::UI::ThemeManager* themes = Kestu::UI::ThemeManager::Instance();
        const Combyx::ContentsConfigure* contents = Combyx::ContentsConfigure::Instance();
        if (!themes || !contents) {
            std::fprintf(stderr, "the start-up scene did not make its managers\n");
            return 1;
        }
        // A tile is left as it is when it is missing from the scene, has no Graphic, or has an
        // index past the end of the colour list.
        for (int k = 0; k < Combyx::ContentsConfigure::MAX_BLOCK_COLOR; ++k)
            if (rt::GameObject* tile = FindInScene(engine, "Canvas", "Board/Tile" + std::to_string(k)))
                if (auto* g = tile->GetComponent<rt::Graphic>(); g && static_cast<size_t>(k) < contents->m_blockColros.size())
                    g->SetColor(contents->m_blockColros[static_cast<size_t>(k)]);
        int written = 0;
        const size_t count = themes->m_themes.size();
        rt::RgbImage sheet;
        sheet.width = screen.x * static_cast<int>(count);
        sheet.height = screen.y * 2;
        // Three bytes per pixel, starting black. Three themes at width 540 make a 1620 by 1920
        // sheet, or 9,331,200 bytes. The cast to size_t comes first so the product is not computed
        // in int.
        sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 0);
        for (size_t i = 0; i < themes->m_themes.size(); ++i) {
            for (const bool day : {true, false}) {
                Kestu::Options::SetIsDaylight(day);
                themes->Set(static_cast<int32_t>(i));
                const std::string name = themes->m_themes[i].m_name + (day ? " day" : " night");
                if (rt::GameObject* title = FindInScene(engine, "Canvas", "Title"))
                    if (auto* t = title->GetComponent<rt::Text>()) t->SetText(name);
                // Thirty steps of 1/60 s let half a second of scene time pass before the capture.
                for (int f = 0; f < 30; ++f) engine.Step(FRAME);  // past the recolouring
                // The index keeps file names apart even if two themes share a name.
                const std::filesystem::path file =
                    out / ("theme_" + std::to_string(i) + "_" + themes->m_themes[i].m_name + (day ? "_day" : "_night") + ".png");
                bool saved = false;
                // The callback holds references to this iteration's locals and is expected to run
                // within the single Step below, after which saved is read. If no image arrives,
                // saved stays false and the run stops with an error.
                rt::FrameCapture::RequestFrame([&](std::optional<rt::RgbImage> image) {
                    saved = image && rt::FrameCapture::Save(*image, file);
                    // A frame of another size would overrun its cell in the sheet, so it is left
                    // out there, though its own PNG has already been written.
                    if (!image || image->width != screen.x || image->height != screen.y) return;
                    for (int y = 0; y < screen.y; ++y) {
                        // Day fills the top half and night starts screen.y rows lower; theme i
                        // starts i * screen.x pixels in. With three themes at width 540, the first
                        // night row of theme 2 begins at (960 * 1620 + 1080) * 3 = byte 4,668,840.
                        uint8_t* row = sheet.pixels.data() +
                                       ((static_cast<size_t>(y + (day ? 0 : screen.y)) * sheet.width) + i * screen.x) * 3;
                        std::copy_n(image->At(0, y), screen.x * 3, row);
                    }
                });
                engine.Step(FRAME);
                if (!saved) {
                    std::fprintf(stderr, "could not write %s\n", file.string().c_str());
                    return 1;
                }
                std::printf("%s\n", file.string().c_str());
                ++written;
            }
        }
        // The UI system was given a pointer to the local renderer, so it is uninstalled while that
        // renderer still exists.
        rt::UiSystem::Uninstall();
        if (!rt::FrameCapture::Save(sheet, out / "sheet.png")) {
            std::fprintf(stderr, "could not write the sheet\n");
            return 1;
        }
        std::printf("%d pictures and sheet.png\n", written);
    }
    rt::SettingsStore::SetCurrent(nullptr);
    return 0;
}
