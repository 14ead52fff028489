#pragma once
#include "runtime/template/type_registry.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/render/camera.h"
#include "runtime/ui/raycast_result.h"
#include "runtime/ui/scene_camera.h"

namespace rt {

class CanvasGroup;
class DrawList;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceCamera, WorldSpace };

// The root of a tree of graphics. A screen canvas fills the camera's view: its rectangle is the
// screen in canvas units (screen pixels ÷ scale factor) and it sits in front of the camera, so
// canvas units map to world units by the camera's size (100 reference pixels a world unit at the
// reference resolution). A world canvas keeps its authored rectangle and is seen by the main
// camera (the board). Canvases draw by sorting order, then in the order they were enabled; within
// a canvas, parents before children, siblings in order.
class Canvas : public Behaviour {
public:
    RT_COMPONENT(Canvas);

    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode m);
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);
    // The camera of a screen canvas; the main camera when unset.
    void SetWorldCamera(SceneCamera* camera) { m_camera = camera; }

    // Frame pixels per canvas unit (the scaler's factor; 1 without one).
    float ScaleFactor() const;
    // The camera this canvas is seen through, for a frame of this size.
    Camera ViewCamera(glm::ivec2 framePixels) const;
    RectTransform& rectTransform() const;

    // Enabled root canvases in draw order.
    static std::vector<Canvas*> Ordered();

    // Fits the root to the screen, lays out, and rebuilds the draw order if anything under it
    // changed (see UiChanges); a canvas where nothing did keeps its lists.
    void Refresh(glm::ivec2 framePixels);
    // `previous`, when given, is the list the Draw before drew into, left as it was: what has not
    // changed since is handed on from it instead of drawn again, and where this Draw draws is noted
    // for the next. Without it everything is drawn and nothing noted.
    void Draw(DrawList& list, glm::ivec2 framePixels, const DrawList* previous = nullptr);
    // Brings what this canvas drew into `list` last (by Draw or Patch, with nothing but other
    // canvases' patches since) up to date in place: the graphics that moved are drawn again over
    // their old items. The items this canvas holds there, [first, end), or nothing when that cannot
    // be done (anything but a move changed, or a graphic now draws a differently made batch); the
    // list may then hold some graphics patched and others not: Draw into another list, handing on
    // from it, still gives the right frame. The item ranges drawn again are added to `changed`.
    std::optional<std::pair<size_t, size_t>> Patch(DrawList& list, glm::ivec2 framePixels,
                                                   std::vector<std::pair<size_t, size_t>>& changed);
    // Appends what lies under a screen point (frame pixels, y down), top first.
    void Raycast(glm::vec2 screen, glm::ivec2 framePixels, std::vector<RaycastResult>& out);
    size_t GraphicCount() const;
    // How many times its lists were collected (they are only when something under it changed).
    uint64_t Rebuilds() const { return m_rebuilds; }

    // Where a canvas drew is noted: the next frame draws again only the graphics whose rectangle
    // moved (or every one after anything else changed) and hands on the rest as drawn from the
    // list before. Off, every frame draws everything and notes nothing (a reference to compare
    // against). On by default.
    static void SetDrawCaching(bool on);
    // Graphics the last Draw drew afresh and handed on from the frame before.
    size_t LastDrawnAfresh() const { return m_drawnAfresh; }
    size_t LastHandedOn() const { return m_handedOn; }

    Canvas();
    ~Canvas() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode m_renderMode = RenderMode::ScreenSpaceCamera;
    int m_sortingOrder = 0;
    Ref<SceneCamera> m_camera;

private:
    enum class Step : uint8_t { Draw, PushOpacity, PopOpacity, PushClip, PopClip };
    struct Entry {
        Step step = Step::Draw;
        Graphic* graphic = nullptr;
        RectTransform* rect = nullptr;
        float opacity = 1;
        int mask = -1;          // innermost clipping mask, index into m_masks
        bool raycastable = false;
    };
    struct Mask {
        RectTransform* rect = nullptr;
        int parent = -1;
    };
    struct DrawCache;
    void Rebuild();
    void Collect(Transform& t, bool blocks, int mask);
    // Applies an entry that changes the list's state (opacity, clip); false for a graphic.
    static bool ApplyStep(DrawList& list, const Entry& e);
    bool CanHandOn(const DrawList& list, const DrawList* previous, const Camera& camera, glm::ivec2 frame) const;

    std::vector<Entry> m_entries;
    std::vector<Mask> m_masks;
    std::vector<int> m_raycastOrder;  // entry indices of ray-cast targets, top first
    bool m_listsBuilt = false;
    uint64_t m_rebuilds = 0;
    uint64_t m_enableSerial = 0;
    std::unique_ptr<DrawCache> m_cache;
    size_t m_drawnAfresh = 0, m_handedOn = 0;
};

}  // namespace rt
