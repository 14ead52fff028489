#pragma once
#include "framework/core/scene.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"
#include "runtime/template/type_registry.h"

namespace Kestu::UI {

class SpriteText;

// The controller of the gallery scene: prepares the texts, sets up the UI manager, opens the
// gallery HUD and, when m_tour is on (the scene GalleryTour), shows the dialogs once, one after
// another, in real time: the one-button message box from 2 s to 4.5 s, the two-button one from
// 5 s to 7.5 s, a notice from 8 s (headless pictures: --frames 230, 380, 520).
class GalleryScene : public Kestu::Scene {
public:
    RT_COMPONENT(GalleryScene);

    bool m_tour = false;
    // A number in world digits, to show the sprite text.
    rt::Ref<SpriteText> m_score;

    void OnEndSequenceProcessor() override;

private:
    rt::Routine Tour();
};

}  // namespace Kestu::UI
