/*
 * Collects the sub-scenes below a transform in a map keyed by upper-cased name and hands over from
 * the current one to another by name. Initialize must run first, since Activate finds its target
 * only in that map. A switch goes to ActivateImpl either at once or from inside a screen fade, and
 * there the old sub-scene is shut down before the new one starts.
 */
#include "game/flow/subscene_manager.h"

#include <algorithm>
#include <cctype>

#include "framework/core/log.h"
#include "framework/ui/ui_manager.h"
#include "runtime/core/game_object.h"

namespace Combyx {
namespace {
std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}
}  // namespace

void SubsceneManager::Initialize() {
    if (!m_transform) m_transform = &transform();
    for (Subscene* s : m_transform->gameObject().GetComponentsInChildren<Subscene>(true)) {
        std::string key = Upper(s->m_name);
        // The first of two equal names wins: after "Lobby", a sub-scene named "LOBBY" is logged
        // and gets no Initialize call here.
        if (m_subScenes.count(key)) {
            Kestu::Log::Error("Duplicated subscene - " + s->m_name);
            continue;
        }
        m_subScenes.emplace(std::move(key), s);
        s->Initialize(this);
    }
}

Subscene* SubsceneManager::FindScene(std::string_view sceneName) const {
    auto it = m_subScenes.find(Upper(sceneName));
    return it == m_subScenes.end() ? nullptr : it->second;
}

void SubsceneManager::Activate(const std::string& sceneName, float fadeTime, const Args& args) {
    if (fadeTime <= 0) return ActivateImpl(sceneName, args);
    auto* ui = Kestu::UI::UIManager::Instance();
    if (!ui) return ActivateImpl(sceneName, args);
    // The switch runs once the cover is opaque; the manager's fade runs it exactly once.
    rt::Ref<SubsceneManager> self(this);
    // Name and arguments are captured by copy, because the caller's references may be gone when
    // the fade makes the call.
    ui->FadeCall(
        [self, sceneName, args] {
            if (SubsceneManager* m = self.Get()) m->ActivateImpl(sceneName, args);
        },
        fadeTime);
}

void SubsceneManager::ActivateImpl(const std::string& sceneName, const Args& args) {
    Subscene* current = m_curSubscene.Get();
    if (current && Upper(current->m_name) == Upper(sceneName)) {
        Kestu::Log::Error("Already activated scene - " + sceneName);
        return;
    }
    Subscene* next = FindScene(sceneName);
    if (!next) {
        Kestu::Log::Error("Not registered subscene - " + sceneName);
        return;
    }
    // The refusals above come before this step, so a wrong name leaves the current sub-scene
    // running.
    if (current) {
        current->OnInactive();
        current->gameObject().SetActive(false);
    }
    // Set before OnActive, so that code called from there already sees the new sub-scene through
    // Current().
    m_curSubscene = next;
    next->gameObject().SetActive(true);
    next->OnActive(args);
    next->StartSequencedProcess();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::SubsceneManager, "Combyx.SubsceneManager") {
    type.Field("m_initializeOrder", Combyx::SubsceneManager::InitializeOrderField());
    type.Field("m_transform", &Combyx::SubsceneManager::m_transform);
}
