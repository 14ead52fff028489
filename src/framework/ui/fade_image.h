#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI {

// The full-screen fade cover. It only holds the image; the UI manager runs the fades, so a fade
// outlives whoever asked for it.
class FadeImage : public rt::Behaviour {
public:
    RT_COMPONENT(FadeImage);

    rt::Ref<rt::UiImage> m_targetImage;

    // The cover's image: m_targetImage, else the image on the same object (taken on first use).
    rt::UiImage* Target();
    float Alpha();
    void SetAlpha(float alpha);
};

}  // namespace Kestu::UI
