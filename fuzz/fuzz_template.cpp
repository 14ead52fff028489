// Feeds arbitrary text to the template loader, then copies and saves what it built.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/template/template_builder.h"
#include "runtime/template/template_document.h"
#include "runtime/template/templates.h"
#include "runtime/template/type_registry.h"

namespace fuzz_template {

enum class Kind { A, B };
struct Part {
    int n = 0;
    rt::Ref<rt::GameObject> to;
    std::vector<float> xs;
};
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
};

class Thing : public rt::Behaviour {
public:
    RT_COMPONENT(Thing);
    void Hit(int) {}
    void Poke() {}
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Kind k = Kind::A;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    Tint c;
    glm::quat q{1, 0, 0, 0};
    std::vector<std::string> names;
    rt::Ref<rt::GameObject> go;
    rt::Ref<Thing> thing;
    rt::Transform* t = nullptr;
    std::vector<rt::Ref<Thing>> things;
    rt::AssetRef<rt::GameObject> prefab;
    Part part;
    std::vector<Part> parts;
    rt::EventBindings onClick;
};

}  // namespace fuzz_template

using namespace fuzz_template;

RT_REGISTER_ENUM(Kind, "Fuzz.Kind") { type.Value("A", Kind::A).Value("B", Kind::B); }
RT_REGISTER_TYPE(Part, "Fuzz.Part") { type.Field("n", &Part::n).Field("to", &Part::to).Field("xs", &Part::xs); }
RT_REGISTER_TYPE(Thing, "Fuzz.Thing") {
    type.Field("b", &Thing::b).Field("i", &Thing::i).Field("f", &Thing::f).Field("d", &Thing::d);
    type.Field("s", &Thing::s).Field("k", &Thing::k).Field("v2", &Thing::v2).Field("v3", &Thing::v3);
    type.Field("v4", &Thing::v4).Field("c", &Thing::c).Field("q", &Thing::q).Field("names", &Thing::names);
    type.Field("go", &Thing::go).Field("thing", &Thing::thing).Field("t", &Thing::t);
    type.Field("things", &Thing::things).Field("prefab", &Thing::prefab).Field("part", &Thing::part);
    type.Field("parts", &Thing::parts).Field("onClick", &Thing::onClick);
    type.Operation("Hit", &Thing::Hit).Operation("Poke", &Thing::Poke);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static rt::Engine* engine = [] {
        rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        auto* e = new rt::Engine();
        rt::Templates::Install(*e);
        rt::Templates::SetResourceRoot("");  // nested templates and prefab assets find nothing
        return e;
    }();
    (void)engine;
    static rt::GameObject* holder = rt::GameObject::Create("Holder", nullptr, false);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = rt::TemplateDocument::Parse(text, "Fuzz/Input");
    auto roots = rt::TemplateBuilder(*doc).Build(&holder->transform());
    // The roots of a template live together, as a scene's do: a field may point into another
    // root, so none goes before all are copied. (Which components hold such a field by bare
    // pointer, and so dangle when that root alone is destroyed, is a question for their owners.)
    std::vector<rt::GameObject*> copies;
    for (rt::GameObject* root : roots) {
        rt::GameObject* copy = rt::GameObject::Instantiate(*root, &holder->transform());
        for (auto* thing : copy->GetComponentsInChildren<Thing>(true)) thing->onClick.Invoke(rt::Argument{1});
        (void)rt::Templates::Save(*copy);
        copies.push_back(copy);
    }
    for (rt::GameObject* copy : copies) rt::Object::DestroyImmediate(copy);
    for (rt::GameObject* root : roots) rt::Object::DestroyImmediate(root);
    return 0;
}
