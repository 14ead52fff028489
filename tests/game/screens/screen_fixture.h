#pragma once
// The UI canvas with the shipped screens, the theme manager of six themes and clicks on a
// screen's objects with the scripted pointer.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "framework/platform/device.h"
#include "framework/tables/text_table.h"

#include "framework/ui/theme_manager.h"
#include "framework/ui/ui_layer.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_fixture.h"
#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"

namespace screens_test {

class ScreenTest : public ui_test::UiTest {
protected:
    static constexpr int THEMES = 6;

    void SetUp() override {
        UiTest::SetUp();
        Build();
    }

    Kestu::UI::ThemeManager* MakeThemes(int32_t defaultIndex = 0) {
        auto* go = rt::GameObject::Create("Themes", nullptr, false);
        auto* m = go->AddComponent<Kestu::UI::ThemeManager>();
        m->m_default = defaultIndex;
        for (int i = 0; i < THEMES; ++i) {
            Kestu::UI::Theme t;
            t.m_name = "t" + std::to_string(i);
            t.m_mainColor = rt::Color{0.1f * static_cast<float>(i + 1), 0.5f, 0.25f, 1};
            m->m_themes.push_back(t);
        }
        go->SetActive(true);
        return m;
    }

    template <class T = Kestu::UI::UILayer>
    T* Open(std::string_view name, Kestu::ArgumentList args = {}) {
        T* layer = m_ui->Open<T>(std::string(name), std::move(args));
        m_h->StepSeconds(1.0f);  // past the opening animation
        return layer;
    }

    static rt::GameObject* Child(Kestu::UI::UILayer* layer, std::string_view path) {
        rt::Transform* t = layer ? layer->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    static T* ChildAs(Kestu::UI::UILayer* layer, std::string_view path) {
        rt::GameObject* go = Child(layer, path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Clicks the middle of the object at `path` under `layer`; false when there is none.
    bool ClickOn(Kestu::UI::UILayer* layer, std::string_view path) { return Click(Child(layer, path)); }
    // Clicks the middle of a screen object; false when it is none or not on a canvas.
    bool Click(rt::GameObject* go) {
        auto* r = go ? dynamic_cast<rt::RectTransform*>(&go->transform()) : nullptr;
        const rt::Canvas* canvas = r ? go->GetComponentInParent<rt::Canvas>() : nullptr;
        if (!canvas) return false;
        const rt::Rect rect = r->GetRect();
        const glm::vec3 world = r->TransformPoint({rect.Center().x, rect.Center().y, 0});
        m_h->Click(canvas->ViewCamera(rt::Screen::Size()).WorldToScreen({world.x, world.y}));
        return true;
    }

    bool IsOpen(std::string_view name) const { return m_ui->Find(std::string(name)) != nullptr; }

    // The shipped text table in the device language `locale`, as the instance.
    Kestu::Table::TextTable* LoadTexts(const std::string& locale = "en_US") {
        Kestu::Sys::Device::SetLanguageOverride(locale);
        std::ifstream in(ui_test::ShippedResources() / "Tables/TextTable.json", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        m_texts = std::make_unique<Kestu::Table::TextTable>();
        if (!m_texts->LoadJson(ss.str(), "Tables/TextTable")) return nullptr;
        m_texts->Initialize();
        return m_texts.get();
    }

    std::unique_ptr<Kestu::Table::TextTable> m_texts;
};

}  // namespace screens_test
