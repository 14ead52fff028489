#include "runtime/render/sprite.h"

namespace rt {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, glm::vec4 border) {
    Sprite s;
    if (texture) s.rect = {0, 0, texture->Width(), texture->Height()};
    s.texture = std::move(texture);
    s.border = border;
    return s;
}

Sprite Sprite::White() {
    Sprite s;
    s.texture = Texture::White();
    s.rect = {1, 1, 2, 2};
    return s;
}

}  // namespace rt
