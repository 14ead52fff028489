/*
 * Reads and writes the opacity of one image, which Target looks up when needed and keeps in
 * m_targetImage. Without an image, Alpha gives 0 and SetAlpha does nothing.
 */
#include "framework/ui/fade_image.h"

#include "runtime/core/game_object.h"

namespace Kestu::UI {

rt::UiImage* FadeImage::Target() {
    if (!m_targetImage) m_targetImage = gameObject().GetComponent<rt::UiImage>();
    return m_targetImage.Get();
}

float FadeImage::Alpha() {
    rt::UiImage* image = Target();
    return image ? image->Alpha() : 0.0f;
}

void FadeImage::SetAlpha(float alpha) {
    if (rt::UiImage* image = Target()) image->SetAlpha(alpha);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::FadeImage, "Kestu.UI.FadeImage") {
    type.Field("m_targetImage", &Kestu::UI::FadeImage::m_targetImage);
}
