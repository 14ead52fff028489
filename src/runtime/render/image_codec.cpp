/*
 * Decodes image files or bytes into premultiplied images and textures, and writes images out as
 * PNG or JPEG. Both ways of loading meet in LoadRw, which picks the SVG or the general decoder by
 * name, and FromSurface then converts the result to the Image layout. Failures are logged and come
 * back as nullopt or false, except in the texture loaders, which substitute a checkerboard. Savers
 * wrap pixel memory in a temporary SDL surface, so that memory has to outlive the surface.
 */
#include "runtime/render/image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/debug_log.h"

namespace rt {
namespace {

// Going through unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool IsSvg(std::string_view name) {
    std::string n = Lower(name);
    return n.size() >= 4 && n.compare(n.size() - 4, 4, ".svg") == 0;
}

// Takes ownership of the surface and frees it on every path. A null surface means the decoder
// failed, so callers can pass its result straight in.
std::optional<Image> FromSurface(SDL_Surface* surface, std::string_view name) {
    if (!surface) {
        DebugLog::Error("Cannot read image " + std::string(name) + ": " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        DebugLog::Error("Cannot convert image " + std::string(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    SDL_LockSurface(rgba);
    Image image = Image::FromStraightRgba(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// Centres the picture without scaling; what sticks out is cropped and what is left over stays
// transparent. A 50x50 picture in 100x50 gets ox 25, so columns 25 to 74 are filled.
Image Fit(const Image& src, glm::ivec2 size) {
    Image out(size.x, size.y, 0);
    int ox = (size.x - src.Width()) / 2, oy = (size.y - src.Height()) / 2;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            int tx = x + ox, ty = y + oy;
            if (tx >= 0 && ty >= 0 && tx < size.x && ty < size.y) out.Set(tx, ty, src.At(x, y));
        }
    return out;
}

// Owns the stream and closes it on every path. The size applies to SVG only; other formats load at
// their stored size.
std::optional<Image> LoadRw(SDL_RWops* rw, std::string_view name, std::optional<glm::ivec2> size) {
    if (!rw) {
        DebugLog::Error("Cannot open image " + std::string(name) + ": " + SDL_GetError());
        return std::nullopt;
    }
    if (IsSvg(name)) {
        // With no size given, both are 0, which lets the rasteriser use the document's own size.
        glm::ivec2 s = size.value_or(glm::ivec2(0));
        if (s.x < 0 || s.y < 0 || s.x > 16384 || s.y > 16384) {
            DebugLog::Error("Image " + std::string(name) + " asked for a bad size " + std::to_string(s.x) + "x" +
                            std::to_string(s.y));
            SDL_RWclose(rw);
            return std::nullopt;
        }
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, s.x, s.y);
        // The sized SVG loader leaves the stream open, unlike IMG_Load_RW below, whose 1 makes it
        // close the stream.
        SDL_RWclose(rw);
        auto image = FromSurface(surface, name);
        // The rasteriser keeps the document's aspect and truncates; callers draw at exactly the
        // size they asked for, so centre the picture in it (as SVG's "meet" does).
        if (image && s.x > 0 && s.y > 0 && (image->Width() != s.x || image->Height() != s.y))
            image = Fit(*image, s);
        return image;
    }
    return FromSurface(IMG_Load_RW(rw, 1), name);
}

// The surface borrows the image's pixels instead of copying them, and freeing it leaves them
// alone. Rows are tightly packed, 3 bytes a pixel; null comes back when the buffer is too short
// for the stated dimensions.
SDL_Surface* SurfaceOf(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * image.height * 3)
        return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width, image.height,
                                              24, image.width * 3, SDL_PIXELFORMAT_RGB24);
}

bool Saved(int rc, const std::filesystem::path& file) {
    if (rc != 0) DebugLog::Error("Cannot write image " + file.string() + ": " + IMG_GetError());
    return rc == 0;
}

}  // namespace

std::optional<Image> ImageCodec::Load(const std::filesystem::path& file, std::optional<glm::ivec2> size) {
    return LoadRw(SDL_RWFromFile(file.string().c_str(), "rb"), file.string(), size);
}

std::optional<Image> ImageCodec::LoadBytes(std::span<const uint8_t> bytes, std::string_view name,
                                           std::optional<glm::ivec2> size) {
    if (bytes.empty()) {
        DebugLog::Error("Cannot read image " + std::string(name) + ": no data");
        return std::nullopt;
    }
    return LoadRw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), name, size);
}

// Cells are 8 pixels wide and alternate between grey, starting at the top left, and magenta.
// Clamping to 1..4096 keeps zero, negative or huge requests from reaching the allocation.
Image ImageCodec::Placeholder(glm::ivec2 size) {
    glm::ivec2 s = glm::clamp(size, glm::ivec2(1), glm::ivec2(4096));
    Image image(s.x, s.y);
    for (int y = 0; y < s.y; ++y)
        for (int x = 0; x < s.x; ++x) image.Set(x, y, ((x / 8 + y / 8) & 1) ? 0xFFFF00FFu : 0xFF808080u);
    return image;
}

// A failed load still yields a visible texture, in the requested size or 16x16, so the log is
// where the failure shows.
std::shared_ptr<Texture> ImageCodec::LoadTexture(const std::filesystem::path& file, std::optional<glm::ivec2> size) {
    auto image = Load(file, size);
    return Texture::Create(image ? std::move(*image) : Placeholder(size.value_or(glm::ivec2(16))));
}

std::shared_ptr<Texture> ImageCodec::LoadTextureBytes(std::span<const uint8_t> bytes, std::string_view name,
                                                      std::optional<glm::ivec2> size) {
    auto image = LoadBytes(bytes, name, size);
    return Texture::Create(image ? std::move(*image) : Placeholder(size.value_or(glm::ivec2(16))));
}

bool ImageCodec::SavePng(const RgbImage& image, const std::filesystem::path& file) {
    SDL_Surface* s = SurfaceOf(image);
    // IMG_SetError returns -1, so Saved logs this message and returns false as it does for a
    // failed write.
    if (!s) return Saved(IMG_SetError("empty image"), file);
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    return Saved(rc, file);
}

bool ImageCodec::SaveJpeg(const RgbImage& image, const std::filesystem::path& file, int quality) {
    SDL_Surface* s = SurfaceOf(image);
    if (!s) return Saved(IMG_SetError("empty image"), file);
    // Out-of-range quality is clamped rather than refused: 0 becomes 1 and 150 becomes 100.
    int rc = IMG_SaveJPG(s, file.string().c_str(), std::clamp(quality, 1, 100));
    SDL_FreeSurface(s);
    return Saved(rc, file);
}

// PNG stores straight alpha, so the colours are divided by alpha again in a separate buffer and
// the image stays as it was.
bool ImageCodec::SavePng(const Image& image, const std::filesystem::path& file) {
    if (image.Empty()) return Saved(IMG_SetError("empty image"), file);
    std::vector<uint8_t> straight(size_t(image.Width()) * image.Height() * 4);
    uint8_t* d = straight.data();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x, d += 4) {
            uint32_t p = image.At(x, y), a = p >> 24;
            for (int k = 0; k < 3; ++k) {
                uint32_t c = (p >> (8 * k)) & 0xFF;
                // Rounding loses a little: 200 at alpha 128 is stored as 100 and comes back as
                // (25500 + 64) / 128 = 199. Zero alpha writes black to avoid dividing by zero, and
                // the minimum caps a channel larger than its alpha.
                d[k] = uint8_t(a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0);
            }
            d[3] = uint8_t(a);
        }
    // The surface points into `straight`, which therefore has to live until the save is done.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), image.Width(), image.Height(), 32,
                                                        image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    return Saved(rc, file);
}

}  // namespace rt
