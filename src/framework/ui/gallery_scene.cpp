/*
 * Initializes the tables, runs the base scene's end sequence, then opens the gallery and, if
 * asked, starts a timed tour of its dialogs. The tour finds the gallery by name, so Open has to
 * come before it.
 */
#include "framework/ui/gallery_scene.h"

#include "framework/tables/table_manager.h"
#include "framework/ui/sprite_text.h"
#include "framework/ui/ui_gallery.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_message.h"

namespace Kestu::UI {

void GalleryScene::OnEndSequenceProcessor() {
    if (Table::TableManager::IsValidInstance()) Table::TableManager::Instance()->Initialize(nullptr);
    Kestu::Scene::OnEndSequenceProcessor();
    if (!UIManager::IsValidInstance()) return;
    if (SpriteText* score = m_score.Get()) score->SetNumber(2048);
    UIManager::Instance()->Open("Gallery");
    if (m_tour) StartRoutine(Tour());
}

rt::Routine GalleryScene::Tour() {
    auto* hud = UIManager::Instance()->Find<UIGallery>("Gallery");
    if (!hud) co_return;
    // Other code runs during each pause and may remove the gallery or a dialog, so both are held
    // through Ref and tested after a co_await before they are used.
    rt::Ref<UIGallery> gallery(hud);
    co_await rt::RealSeconds{2.0f};
    if (!gallery) co_return;
    rt::Ref<UIMessage> one(gallery->OnMessage());
    co_await rt::RealSeconds{2.5f};
    if (one) one->Close();
    co_await rt::RealSeconds{0.5f};
    if (!gallery) co_return;
    rt::Ref<UIMessage> two(gallery->OnTwoButtons());
    co_await rt::RealSeconds{2.5f};
    if (two) two->Close();
    co_await rt::RealSeconds{0.5f};
    if (gallery) gallery->OnNotice();
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::GalleryScene, "Kestu.UI.GalleryScene") {
    type.Field("m_tour", &Kestu::UI::GalleryScene::m_tour);
    type.Field("m_score", &Kestu::UI::GalleryScene::m_score);
}
