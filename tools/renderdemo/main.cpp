// combyx-renderdemo [--out file.png] [--compare]
// Draws the demo scene in software and writes it; with --compare also through the SDL renderer
// in a hidden window, writes that picture beside it and fails when the two differ beyond rounding.
// Exits 77 (skipped) when no video driver can open a window.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/render/text_engine.h"
#include "runtime/sdl/sdl_window.h"

#include <SDL.h>

namespace {

// DrawScene picks from these with a modulo of 8, so the number of entries and that modulo must
// change together.
const rt::Color kPieceColors[] = {rt::Color::FromHex(0xE8615A), rt::Color::FromHex(0xF2A541), rt::Color::FromHex(0xF5D547),
                                  rt::Color::FromHex(0x7BC67B), rt::Color::FromHex(0x4FB3BF), rt::Color::FromHex(0x5B8DEF),
                                  rt::Color::FromHex(0x9B7BE0), rt::Color::FromHex(0xE07BB5)};

// Records rectangles, tinted sprites, text, opacity and clipping in one list, which main then
// submits to both renderers, so both draw from the same commands. Each push is matched by a pop;
// otherwise its opacity or clip would reach whatever is drawn next.
void DrawScene(rt::DrawList& list, rt::TextEngine& text, const rt::Sprite& tile, glm::ivec2 size) {
    // World = reference pixels of a 540-wide frame, y up.
    list.AddRect({0, 0, float(size.x), float(size.y)}, rt::Color::FromHex(0xF4F1EA));
    list.AddRect({30, 330, float(size.x) - 60, 400}, rt::Color::FromHex(0xE6E1D6));
    const float w = float(tile.rect.width), h = float(tile.rect.height);
    // Flat-topped hexes: columns 3/4 of a width apart, odd columns half a height down.
    int n = 0;
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 4; ++row) {
            // Since y points up, going down the board means subtracting. With an 80 x 70 tile,
            // column 1, row 0 lands at x = 60 + 60 = 120, y = 620 - 35 = 585.
            float x = 60 + col * w * 0.75f, y = 620 - row * h - (col % 2) * h * 0.5f;
            // The counter moves on only for coloured tiles, so the grey ones do not use up a
            // colour: column 0 shows grey, colour 0, colour 1, grey, and column 1 goes on with
            // colour 2.
            rt::Color c = (row + col) % 3 == 0 ? rt::Color::FromHex(0xDCD6CA) : kPieceColors[n++ % 8];
            list.AddSprite(tile, {x, y, w, h}, c);
        }
    rt::TextStyle title;
    title.size = 36;
    title.weight = rt::FontWeight::Bold;
    title.align = rt::TextAlign::Center;
    // Latin, Cyrillic and Hangul stand in one line, so the layout needs glyphs for all three
    // scripts.
    list.AddText(text.Layout(u8"Hexa · Гекса · 헥사", title, {24, 830, float(size.x) - 48, 60}), rt::Color::FromHex(0x2E2A26));
    rt::TextStyle body;
    body.size = 20;
    body.align = rt::TextAlign::Center;
    body.lineSpacing = 1.2f;
    list.AddText(text.Layout(u8"Place every piece on the board. Поставьте все фигуры на поле. 모든 블록을 채워 줄을 없애세요.",
                             body, {48, 180, float(size.x) - 96, 130}),
                 rt::Color::FromHex(0x2E2A26));
    list.PushOpacity(0.5f);
    list.AddSprite(tile, {400, 60, w, h}, kPieceColors[5]);
    list.PopOpacity();
    // The clip is 60 x 40 and starts at the tile's own corner, so a larger tile is cut on two
    // sides.
    list.PushClip({40, 60, 60, 40});
    list.AddSprite(tile, {40, 60, w, h}, kPieceColors[0]);
    list.PopClip();
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "renderdemo.png";
    bool compare = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        if (!std::strcmp(argv[i], "--compare")) compare = true;
    }
    const glm::ivec2 size{540, 960};
    rt::TextEngine text;
    text.LoadDefaultFonts({std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources",
                           std::string(COMBYX_BINARY_DIR) + "/generated/Resources"});
    auto tileTex = rt::ImageCodec::LoadTexture(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources/Art/tile_hex.svg",
                                               glm::ivec2(80, 70));
    rt::Sprite tile = rt::Sprite::FromTexture(tileTex);
    rt::SoftwareRenderer renderer(size);
    rt::DrawList list(size);
    renderer.BeginFrame(rt::Color::Black());
    DrawScene(list, text, tile, size);
    renderer.Submit(list);
    auto frame = renderer.Capture({0, 0, size.x, size.y});
    // The null test comes first, so a failed capture is never dereferenced and counts as a failed
    // write.
    bool ok = frame && rt::ImageCodec::SavePng(*frame, out);
    std::printf("%s %s\n", ok ? "wrote" : "failed", out.c_str());
    // Without --compare the run ends here and never needs a window or a video driver.
    if (!ok || !compare) return ok ? 0 : 1;

    auto window = rt::sdl::Window::Open({"renderdemo", size.x, size.y, false, true});
    if (!window) return 77;
    rt::Renderer& gpu = window->Renderer();
    glm::ivec2 gpuSize = gpu.OutputSize();
    // The loop below walks both pictures with one index, so they must have the same size. A scaled
    // display is reported as skipped, not as a mismatch.
    if (gpuSize != size) {
        std::printf("window frame is %dx%d, not %dx%d (scaled display); not comparing\n", gpuSize.x, gpuSize.y, size.x, size.y);
        return 77;
    }
    gpu.BeginFrame(rt::Color::Black());
    gpu.Submit(list);
    // The picture is read back while the frame is still open, because SDL does not keep the back
    // buffer's contents after presenting.
    auto other = gpu.Capture({0, 0, size.x, size.y});
    gpu.EndFrame();
    if (!other) return 1;
    // Saved before the comparison, so both pictures are there to look at when it fails.
    rt::ImageCodec::SavePng(*other, out + ".sdl.png");
    // Rounding and filtering differ a little between rasterisers; edges may flip a pixel.
    int maxDiff = 0;
    size_t off = 0;
    for (size_t i = 0; i < frame->pixels.size(); i += 3) {
        int d = 0;
        // A pixel's difference is that of its worst channel, so a pixel counts at most once
        // however many channels are off.
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(frame->pixels[i + k]) - int(other->pixels[i + k])));
        maxDiff = std::max(maxDiff, d);
        if (d > 8) ++off;
    }
    // The frame has 518400 pixels, so the 0.5 % allowed below is reached at 2592: 2591 differing
    // pixels still pass, 2592 fail.
    double share = double(off) / (size.x * size.y);
    // Zeroed first, so the name is null and prints as "?" when the query fails.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(static_cast<rt::sdl::SdlRenderer&>(gpu).Native(), &info);
    std::printf("SDL renderer %s, %s: max channel difference %d, %.3f%% of pixels differ by more than 8\n",
                info.name ? info.name : "?", static_cast<rt::sdl::SdlRenderer&>(gpu).Premultiplied() ? "premultiplied" : "straight",
                maxDiff,
                share * 100);
    // Only the share of differing pixels decides; the largest difference is printed for
    // information.
    return share < 0.005 ? 0 : 1;
}
