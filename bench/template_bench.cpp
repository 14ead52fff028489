// Copying a template the size of the gallery screen: about 60 objects and 150 components.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/core/behaviour.h"
#include "runtime/core/engine.h"
#include "runtime/template/template_builder.h"
#include "runtime/template/template_document.h"
#include "runtime/template/templates.h"
#include "runtime/template/type_registry.h"

namespace template_bench {

struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};
// Empty on purpose: the loader set in Setup makes one without reading a file, so no image decoding
// enters the timings.
struct Art {};
enum class Align { Left, Center, Right };

class Picture : public rt::Behaviour {
public:
    RT_COMPONENT(Picture);
    Tint m_color;
    rt::AssetRef<Art> m_sprite;
    bool m_raycastTarget = true;
    float m_fillAmount = 1;
    glm::vec4 m_border{0};
};

class Label : public rt::Behaviour {
public:
    RT_COMPONENT(Label);
    std::string m_text;
    float m_fontSize = 36;
    Align m_alignment = Align::Left;
    Tint m_color;
};

class Press : public rt::Behaviour {
public:
    RT_COMPONENT(Press);
    // Does nothing, but gives the templates' m_onClick entries an operation to name; the int
    // matches their argument of 3.
    void OnPressed(int) {}
    bool m_interactable = true;
    rt::Ref<Picture> m_targetGraphic;
    rt::EventBindings m_onClick;
};

}  // namespace template_bench

using namespace template_bench;

// The strings are the spellings a template uses: the generated labels say "Center".
RT_REGISTER_ENUM(Align, "Bench.Align") { type.Value("Left", Align::Left).Value("Center", Align::Center).Value("Right", Align::Right); }
RT_REGISTER_TYPE(Picture, "Bench.Picture") {
    type.Field("m_color", &Picture::m_color).Field("m_sprite", &Picture::m_sprite);
    type.Field("m_raycastTarget", &Picture::m_raycastTarget).Field("m_fillAmount", &Picture::m_fillAmount);
    type.Field("m_border", &Picture::m_border);
}
RT_REGISTER_TYPE(Label, "Bench.Label") {
    type.Field("m_text", &Label::m_text).Field("m_fontSize", &Label::m_fontSize);
    type.Field("m_alignment", &Label::m_alignment).Field("m_color", &Label::m_color);
}
RT_REGISTER_TYPE(Press, "Bench.Press") {
    type.Field("m_interactable", &Press::m_interactable).Field("m_targetGraphic", &Press::m_targetGraphic);
    type.Field("m_onClick", &Press::m_onClick).Operation("OnPressed", &Press::OnPressed);
}

namespace {

// A root, 6 rows of 7 cells (picture, button, label), and titles up to 60 objects, 150 components.
std::string GalleryText() {
    std::string rows;
    // Both counts start at 1 for the root and its picture, which are written only in the return
    // statement.
    int components = 1;
    int objects = 1;
    for (int r = 0; r < 6; ++r) {
        std::string cells;
        for (int c = 0; c < 7; ++c) {
            const std::string name = "Cell" + std::to_string(c);
            // The path starts below the root, as in "Row2/Cell5", and leads back to the cell that
            // holds the button. The picture it targets and the receiver of its click are thus both
            // in the same cell.
            const std::string path = "Row" + std::to_string(r) + "/" + name;
            const std::string extra = R"(, {"type": "Bench.Label", "fields": {"m_text": "Item", "m_alignment": "Center"}})";
            components += 3;
            ++objects;
            cells += std::string(c ? "," : "") + R"({"name": ")" + name + R"(", "transform": {"position": [1, 2, 0]},
              "components": [
                {"type": "Bench.Picture", "fields": {"m_color": "#FFAA33", "m_sprite": "Art/button", "m_border": [4, 4, 4, 4]}},
                {"type": "Bench.Press", "fields": {"m_targetGraphic": ")" + path + R"(",
                  "m_onClick": [{"target": ")" + path + R"(", "operation": "OnPressed", "argument": 3}]}})" + extra + "]}";
        }
        ++objects;
        components += 1;
        rows += std::string(r ? "," : "") + R"({"name": "Row)" + std::to_string(r) +
                R"(", "components": [{"type": "Bench.Picture"}], "children": [)" + cells + "]}";
    }
    std::string extras;
    // The rows leave 1 + 6 + 42 = 49 objects and 1 + 6 + 126 = 133 components. Each title adds one
    // object and two components, and both conditions must be met: nine titles reach 151 components
    // but only 58 objects, so the loop ends after eleven, at 60 and 155.
    for (int i = 0; objects < 60 || components < 150; ++i) {
        // Every title starts with a comma, which is valid JSON only because the rows before it are
        // never empty.
        extras += R"(,{"name": "Title)" + std::to_string(i) +
                  R"(", "components": [{"type": "Bench.Label", "fields": {"m_text": "Gallery"}}, {"type": "Bench.Picture"}]})";
        ++objects;
        components += 2;
    }
    return R"({"name": "Gallery", "components": [{"type": "Bench.Picture"}], "children": [)" + rows + extras + "]}";
}

// Builds the generated template once as the object that copies are made from. The engine member
// comes first, so it exists before the constructor body installs templates into it and creates
// objects.
struct Setup {
    rt::Engine engine;
    rt::GameObject* prefab = nullptr;
    Setup() {
        rt::Templates::Install(engine);
        // Set before the build, because the pictures in the text name the asset "Art/button".
        rt::TypeRegistry::SetAssetLoader<Art>([](const std::string&) { return std::make_shared<Art>(); });
        rt::GameObject* holder = rt::GameObject::Create("Holder", nullptr, false);
        auto doc = rt::TemplateDocument::Parse(GalleryText(), "Bench/Gallery");
        // The text has a single root, so the first result is the whole tree; at() throws if the
        // build returns nothing.
        prefab = rt::TemplateBuilder(*doc).Build(&holder->transform()).at(0);
    }
};

// Walks the tree depth first and returns the number of objects, the given one included. Components
// are added to the caller's total, which must therefore start at zero.
int CountObjects(const rt::GameObject& go, int& components) {
    int n = 1;
    components += static_cast<int>(go.Components().size());
    for (auto* c : go.transform().Children()) n += CountObjects(c->gameObject(), components);
    return n;
}

void BM_InstantiateGallery(benchmark::State& state) {
    Setup s;
    int components = 0;
    const int objects = CountObjects(*s.prefab, components);
    for (auto _ : state) {
        rt::GameObject* copy = rt::GameObject::Instantiate(*s.prefab);
        benchmark::DoNotOptimize(copy);
        // Each copy is destroyed at once so that copies don't pile up over the iterations, and
        // with the clock stopped so that only the copying is timed.
        state.PauseTiming();
        rt::Object::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["components"] = components;
}
BENCHMARK(BM_InstantiateGallery)->Unit(benchmark::kMicrosecond);

void BM_ParseAndBuildGallery(benchmark::State& state) {
    // Supplies the engine and the asset loader that the builds in the loop rely on.
    Setup s;
    // Made once ahead of the loop, so putting the string together is not timed as parsing.
    const std::string text = GalleryText();
    rt::GameObject* holder = rt::GameObject::Create("Holder2", nullptr, false);
    for (auto _ : state) {
        auto doc = rt::TemplateDocument::Parse(text, "Bench/Gallery");
        auto roots = rt::TemplateBuilder(*doc).Build(&holder->transform());
        benchmark::DoNotOptimize(roots);
        state.PauseTiming();
        for (auto* r : roots) rt::Object::DestroyImmediate(r);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseAndBuildGallery)->Unit(benchmark::kMicrosecond);

}  // namespace
