#pragma once
#include <map>
#include <string>
#include <string_view>

#include "framework/generic/singleton_behaviour.h"
#include "game/flow/subscene.h"
#include "runtime/template/type_registry.h"

namespace Combyx {

// Finds the sub-scenes under it, keys them by upper-cased name and switches between them, one
// active at a time, optionally behind a screen fade.
class SubsceneManager : public Kestu::Generic::SingletonBehaviour<SubsceneManager> {
public:
    RT_COMPONENT(SubsceneManager);
    static constexpr std::string_view ClassName() { return "Combyx.SubsceneManager"; }
    using Args = Subscene::Args;

    rt::Transform* m_transform = nullptr;

    void Initialize();
    Subscene* FindScene(std::string_view sceneName) const;
    void Activate(const std::string& sceneName, float fadeTime = 0, const Args& args = {});
    void ActivateImpl(const std::string& sceneName, const Args& args);

    Subscene* Current() const { return m_curSubscene.Get(); }
    size_t Count() const { return m_subScenes.size(); }

protected:
    void OnInitialize() override {}

private:
    std::map<std::string, Subscene*, std::less<>> m_subScenes;
    rt::Ref<Subscene> m_curSubscene;
};

}  // namespace Combyx
