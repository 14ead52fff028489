#pragma once
// Component classes that exercise every field kind the template format knows.
#include <string>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"

namespace template_test {

enum class Mode { Off = 0, Slow = 1, Fast = 7 };

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
};

// An asset class; the tests install a loader that knows names under "Art/".
struct Sprite {
    std::string name;
};

struct Limits {
    int low = 0;
    float high = 1;
    rt::Ref<rt::GameObject> marker;
    std::vector<int> steps;
    int notRegistered = 0;
};

// Records the calls that bindings make.
class Receiver : public rt::Behaviour {
public:
    RT_COMPONENT(Receiver);
    void Ping() { calls.push_back("Ping"); }
    void SetOn(bool v) { calls.push_back("SetOn " + std::to_string(v)); }
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); }
    void SetRatio(float v) { calls.push_back("SetRatio " + std::to_string(v)); }
    void SetLabel(const std::string& v) { calls.push_back("SetLabel " + v); }
    std::vector<std::string> calls;
};

class Everything : public rt::Behaviour {
public:
    RT_COMPONENT(Everything);
    bool m_flag = false;
    int m_count = 0;
    float m_speed = 0;
    double m_precise = 0;
    std::string m_label;
    Mode m_mode = Mode::Off;
    glm::vec2 m_v2{0};
    glm::vec3 m_v3{0};
    glm::vec4 m_v4{0};
    Colour m_colour;
    glm::quat m_rotation{1, 0, 0, 0};
    std::vector<float> m_values;
    std::vector<std::string> m_names;
    std::vector<Mode> m_modes;
    rt::Ref<rt::GameObject> m_target;
    rt::Ref<Receiver> m_receiver;
    rt::Transform* m_anchor = nullptr;
    std::vector<rt::Ref<rt::GameObject>> m_targets;
    rt::AssetRef<Sprite> m_sprite;
    std::vector<rt::AssetRef<Sprite>> m_sprites;
    rt::AssetRef<rt::GameObject> m_item;
    Limits m_limits;
    std::vector<Limits> m_ranges;
    rt::EventBindings m_onClick;
    int Secret() const { return m_secret; }

    // What Awake saw: the copy is complete before any Awake runs.
    bool sawReceiverAtAwake = false;

protected:
    void Awake() override { sawReceiverAtAwake = m_receiver && GetComponent<Receiver>() != nullptr; }

private:
    int m_secret = 0;
};

// A derived class takes its base's fields and operations.
class Special : public Receiver {
public:
    RT_COMPONENT(Special);
    int m_extra = 0;
};

// Not registered, but copyable through Clone().
class Cloneable : public rt::Component {
public:
    int value = 0;
    std::unique_ptr<rt::Component> Clone() const override {
        auto c = std::make_unique<Cloneable>();
        c->value = value;
        return c;
    }
};

// Neither registered nor cloneable.
class Opaque : public rt::Component {};

}  // namespace template_test
