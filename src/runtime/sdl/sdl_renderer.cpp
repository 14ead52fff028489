/*
 * Draws frames with SDL's geometry calls, or passes them to a SoftwareRenderer when the
 * premultiplied blend mode is refused. The constructor makes that choice once, and m_software
 * being set is what the frame methods branch on. A frame runs from BeginFrame through Submit, with
 * an optional Capture, to EndFrame. Submit fetches SDL textures through Upload, which caches them
 * by texture id, and EndFrame drops those whose source has died.
 */
#include "runtime/sdl/sdl_renderer.h"

#include <SDL.h>

#include <string>

#include "runtime/core/debug_log.h"

namespace rt::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer) {
    // The result is source + destination * (1 - source alpha), for colour and alpha alike.
    // Half-transparent white is stored as 128,128,128,128 and gives about 128 over black;
    // multiplying by alpha again would darken it to 64.
    SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Setting the mode doubles as the test for it: SDL returns an error when the renderer does not
    // support it.
    m_premultiplied = SDL_SetRenderDrawBlendMode(m_renderer, premultiplied) == 0;
    if (!m_premultiplied) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(m_renderer, &info);
        DebugLog::Info(std::string("The ") + (info.name ? info.name : "?") +
                       " renderer has no premultiplied blending; drawing frames in software");
        m_software = std::make_unique<SoftwareRenderer>(OutputSize());
    }
    m_blend = premultiplied;
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer, because destroying an SDL renderer frees its textures too
    // and would leave these pointers dangling.
    for (auto& [id, u] : m_textures) SDL_DestroyTexture(u.texture);
    if (m_softwareFrame) SDL_DestroyTexture(m_softwareFrame);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

glm::ivec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {w, h};
}

void SdlRenderer::BeginFrame(const Color& clear) {
    if (m_software) {
        m_software->Resize(OutputSize());
        return m_software->BeginFrame(clear);
    }
    uint32_t c = PackPremultiplied(clear);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // The packed colour has R in the lowest byte, so the shifts yield R, G, B, A in the order SDL
    // takes them.
    SDL_SetRenderDrawColor(m_renderer, Uint8(c), Uint8(c >> 8), Uint8(c >> 16), Uint8(c >> 24));
    SDL_RenderClear(m_renderer);
}

SDL_Texture* SdlRenderer::Upload(const std::shared_ptr<const Texture>& texture) {
    // Inserts an empty entry for an id not seen before; the failure path below removes it, so that
    // entries left in the map have a texture.
    Uploaded& u = m_textures[texture->Id()];
    if (u.texture && u.revision == texture->Revision()) return u.texture;
    const Image& img = texture->Pixels();
    if (!u.texture) {
        u.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.Width(),
                                      img.Height());
        if (!u.texture) {
            DebugLog::Error(std::string("Cannot create a texture: ") + SDL_GetError());
            m_textures.erase(texture->Id());
            return nullptr;
        }
        // Textured geometry blends by the texture's own mode and not by the renderer's draw mode,
        // so the mode has to be set here as well.
        SDL_SetTextureBlendMode(u.texture, SDL_BlendMode(m_blend));
        SDL_SetTextureScaleMode(u.texture,
                                texture->Filter() == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        // A weak reference, so the cache does not keep the texture alive and EndFrame can tell
        // when it has gone.
        u.source = texture;
    }
    SDL_UpdateTexture(u.texture, nullptr, img.Data(), img.Width() * 4);
    u.revision = texture->Revision();
    return u.texture;
}

void SdlRenderer::Submit(const DrawList& list) {
    if (m_software) return m_software->Submit(list);
    auto vertices = list.Vertices();
    auto indices = list.Indices();
    if (vertices.empty()) return;
    // SDL reads positions, colours and uvs straight out of the Vertex array: three pointers into
    // the first vertex, each advanced by sizeof(Vertex). A change to Vertex has to keep two
    // floats, two floats and four colour bytes.
    const float* xy = &vertices[0].position.x;
    const float* uv = &vertices[0].uv.x;
    const auto* color = reinterpret_cast<const SDL_Color*>(&vertices[0].color);
    const int stride = int(sizeof(Vertex));
    for (const DrawCommand& cmd : list.Commands()) {
        if (cmd.indexCount == 0 || cmd.clip.Empty()) continue;
        SDL_Texture* tex = cmd.texture ? Upload(cmd.texture) : nullptr;
        // Without its texture the command would be drawn as plain coloured shapes, so it is
        // skipped.
        if (cmd.texture && !tex) continue;
        SDL_Rect clip{cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height};
        SDL_RenderSetClipRect(m_renderer, &clip);
        // Indices count from the start of the whole vertex array, so only the index pointer moves
        // by firstIndex. The final 4 is the size of one index in bytes.
        SDL_RenderGeometryRaw(m_renderer, tex, xy, stride, color, stride, uv, stride, int(vertices.size()),
                              indices.data() + cmd.firstIndex, int(cmd.indexCount), 4);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

// Has to run before EndFrame on the SDL path, since the back buffer's content is undefined after a
// present. The area is clipped to the output, so the image can be smaller than asked for.
std::optional<RgbImage> SdlRenderer::Capture(const RectInt& area) {
    if (m_software) return m_software->Capture(area);
    glm::ivec2 size = OutputSize();
    RectInt r = area.Intersect({0, 0, size.x, size.y});
    if (r.Empty()) return std::nullopt;
    RgbImage out{r.width, r.height, std::vector<uint8_t>(size_t(r.width) * r.height * 3)};
    SDL_Rect rect{r.x, r.y, r.width, r.height};
    if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGB24, out.pixels.data(), r.width * 3) != 0) {
        DebugLog::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

void SdlRenderer::EndFrame() {
    if (m_software) {
        m_software->EndFrame();
        const Image& frame = m_software->Frame();
        int w = 0, h = 0;
        if (m_softwareFrame) SDL_QueryTexture(m_softwareFrame, nullptr, nullptr, &w, &h);
        // With no texture yet, w and h are still 0, so the first frame creates one, a resize
        // replaces it, and a failed creation is tried again next frame.
        if (w != frame.Width() || h != frame.Height()) {
            if (m_softwareFrame) SDL_DestroyTexture(m_softwareFrame);
            m_softwareFrame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                frame.Width(), frame.Height());
            // The software frame is already fully composed, so it replaces what is in the window
            // instead of blending with it.
            SDL_SetTextureBlendMode(m_softwareFrame, SDL_BLENDMODE_NONE);
        }
        if (m_softwareFrame) {
            SDL_UpdateTexture(m_softwareFrame, nullptr, frame.Data(), frame.Width() * 4);
            SDL_RenderCopy(m_renderer, m_softwareFrame, nullptr, nullptr);
        }
    }
    SDL_RenderPresent(m_renderer);
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rt::sdl
