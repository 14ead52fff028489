/*
 * Shows a Request as a sheet and gives its callback a single true or false. Show opens the layer
 * with the Request as its argument, OnOpen keeps what is needed later and fills the widgets, and
 * Update runs the optional countdown. Confirm, cancel and other ways of closing go through Answer,
 * which lets only the first of them reach the callback. InstallDesktopSheets assigns the functions
 * of DesktopSheets: all but the banner build a Request for Show, while the banner opens and closes
 * a layer of its own.
 */
#include "framework/ui/ui_service_sheet.h"

#include <cmath>

#include "framework/core/log.h"
#include "framework/platform/desktop_services.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/widgets/button_ext.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/texture.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/core/wake.h"

namespace Kestu::UI {
namespace {
// The input doubles as the fallback, so a ready text that is no id is shown as it stands.
std::string L(const std::string& idOrText) { return Table::TextTable::Localize(idOrText, idOrText); }

void SetLabel(const rt::Ref<rt::Text>& label, const std::string& text) {
    if (rt::Text* t = label.Get()) t->SetText(text);
}
}  // namespace

void UIServiceSheet::OnOpen() {
    UILayer::OnOpen();
    // The sheet stands for the platform's own, which is drawn above the game: above its busy
    // indicator too, which would otherwise cover the sheet and swallow its buttons.
    if (UIManager* ui = UIManager::Instance())
        if (rt::GameObject* bar = ui->SystemProgressBar(); bar && bar->transform().Parent()) {
            transform().SetParent(bar->transform().Parent(), false);
            transform().SetSiblingIndex(bar->transform().GetSiblingIndex() + 1);
        }
    const Request* request = Arguments()[0].AsRecord<Request>();
    if (!request) {
        Log::Error("ServiceSheet opened without a request");
        Close();
        return;
    }
    m_onAnswer = request->onAnswer;
    SetLabel(m_captionText, L(request->caption));
    SetLabel(m_bodyText, L(request->body));
    m_remaining = request->countdown;
    // Marks the sheet as a timed one for as long as it is open; m_remaining alone could not tell a
    // finished countdown from none, as both leave 0.
    m_countdown = request->countdown > 0;
    m_earned = false;
    if (rt::Text* t = m_countdownText.Get()) t->gameObject().SetActive(m_countdown);
    if (rt::UiImage* picture = m_picture.Get()) {
        std::shared_ptr<rt::Texture> texture;
        if (!request->picture.empty())
            if (auto image = rt::ImageCodec::Load(request->picture)) texture = rt::Texture::Create(std::move(*image));
        // An empty path and a file that does not load both leave texture null, and the picture is
        // then hidden.
        picture->gameObject().SetActive(texture != nullptr);
        if (texture) picture->SetSprite(std::make_shared<rt::Sprite>(rt::Sprite::FromTexture(texture)));
    }
    if (rt::Button* b = m_confirmButton.Get()) b->gameObject().SetActive(!request->confirm.empty());
    SetLabel(m_confirmText, L(request->confirm));
    if (rt::Button* b = m_cancelButton.Get()) b->gameObject().SetActive(!request->cancel.empty());
    SetLabel(m_cancelText, L(request->cancel));
}

void UIServiceSheet::Update() {
    if (!m_countdown || m_earned) return;
    rt::Wake::NextFrame();
    // Unscaled time, so the countdown goes on while the game's time scale is 0.
    m_remaining -= rt::Time::UnscaledDeltaTime();
    if (m_remaining <= 0) {
        m_remaining = 0;
        m_earned = true;
        SetLabel(m_countdownText, Table::TextTable::Localize("ad_reward_earned"));
        return;
    }
    // Truncating and adding 1 counts the seconds from above: 4.3 seconds left show as 5, and the
    // wake-up below is asked for after 0.3, when the label is about to turn to 4.
    SetLabel(m_countdownText, Table::TextTable::FormattedLocalize("ad_reward_countdown", {static_cast<int>(m_remaining) + 1}));
    // The label changes at the next whole second; a still screen sleeps till then.
    rt::Wake::After(m_remaining - std::floor(m_remaining), true);
}

void UIServiceSheet::Answer(bool result) {
    // The member is emptied before the call, so an answer that closes the sheet, or the OnClose
    // that follows a button, finds nothing left to call.
    if (auto answer = std::exchange(m_onAnswer, nullptr)) answer(result);
}

void UIServiceSheet::OnConfirm() {
    // Must come before Close: otherwise OnClose would answer first, and with false on a sheet
    // without a countdown.
    Answer(true);
    Close();
}

void UIServiceSheet::OnCancel() {
    // On the 5 second rewarded sheet, cancelling with 2 seconds left answers false and cancelling
    // after the end answers true; without a countdown the answer is false.
    Answer(m_countdown && m_earned);
    Close();
}

void UIServiceSheet::OnClose() {
    // The back key, or a sheet closed by anything else: an answer all the same.
    Answer(m_countdown && m_earned);
    UILayer::OnClose();
}

void UIServiceSheet::Show(Request request) {
    if (UIManager::IsValidInstance()) {
        // Copied first, since the request is moved into the argument and its callback could not be
        // relied on after a failed Open.
        auto answer = request.onAnswer;
        if (UIManager::Instance()->Open("ServiceSheet", {Argument::Record(std::move(request))})) return;
        if (answer) answer(false);
        return;
    }
    // The sheets installed below all have a cancel label, so without a UI manager those with a
    // callback are answered false.
    if (request.onAnswer) request.onAnswer(request.cancel.empty());
}

void UIServiceSheet::InstallDesktopSheets() {
    Sys::DesktopSheets& sheets = Sys::DesktopSheets::Current();
    sheets.interstitial = [](std::function<void()> onClose) {
        Show({"ad_sheet_title", "ad_sheet_body", "", "close", 0, {}, [onClose](bool) { onClose(); }});
    };
    sheets.rewarded = [](std::function<void(bool)> onClose) {
        Show({"ad_sheet_title", "ad_sheet_rewarded_body", "", "close", 5, {}, std::move(onClose)});
    };
    sheets.store = [](const std::string& productId, const std::string& price, std::function<void(bool)> onAnswer) {
        // For a product id "gem" the text id is "gem_name", with "gem" itself as the fallback.
        // With the price appended the body is ready text, which L passes through.
        Show({"store_sheet_title", Table::TextTable::Localize(productId + "_name", productId) + "\n" + price, "buy", "cancel", 0, {},
              std::move(onAnswer)});
    };
    sheets.signIn = [](std::function<void(bool)> onAnswer) {
        Show({"sign_in_title", "sign_in_body", "sign_in", "cancel", 0, {}, std::move(onAnswer)});
    };
    sheets.board = [](const std::vector<Sys::AchievementEntry>& achievements, const std::map<std::string, int64_t>& scores) {
        std::string body;
        for (const auto& a : achievements) body += (a.completed ? "\u2713 " : "  ") + a.id + "\n";
        for (const auto& [board, score] : scores) body += board + ": " + std::to_string(score) + "\n";
        Show({"board_title", body.empty() ? "board_empty" : body, "", "close", 0, {}, nullptr});
    };
    sheets.share = [](const Sys::ShareRequest& request, std::function<void()> onClose) {
        Show({request.title, request.text, "", "close", 0, request.imagePath, [onClose](bool) {
                  if (onClose) onClose();
              }});
    };
    sheets.banner = [](bool visible) {
        if (!UIManager::IsValidInstance()) return;
        UIManager* ui = UIManager::Instance();
        // The IsOpen check keeps a repeated request to show from opening a second banner.
        if (visible && !ui->IsOpen("ServiceBanner")) ui->Open("ServiceBanner");
        else if (!visible)
            if (UILayer* banner = ui->Find("ServiceBanner")) banner->Close();
    };
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::UIServiceSheet, "Kestu.UI.UIServiceSheet") {
    using S = Kestu::UI::UIServiceSheet;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_captionText", &S::m_captionText);
    type.Field("m_bodyText", &S::m_bodyText);
    type.Field("m_countdownText", &S::m_countdownText);
    type.Field("m_picture", &S::m_picture);
    type.Field("m_confirmButton", &S::m_confirmButton);
    type.Field("m_confirmText", &S::m_confirmText);
    type.Field("m_cancelButton", &S::m_cancelButton);
    type.Field("m_cancelText", &S::m_cancelText);
    type.Operation("OnConfirm", &S::OnConfirm);
    type.Operation("OnCancel", &S::OnCancel);
}
