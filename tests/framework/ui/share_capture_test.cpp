// The shared picture: a failed or impossible capture never leaves an older picture to be shared.
#include <optional>

#include "runtime/render/image.h"
#include "runtime/render/image_codec.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_system.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class ShareCaptureTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Build();
        rt::Paths::SetPersistentDataFolder(m_root / "data");
        auto* go = rt::GameObject::Create("Target", m_ui->m_hudLayer);
        m_rect = go->UseTransform<rt::RectTransform>();
        m_rect->SetSizeDelta({1080, 1080});
        go->AddComponent<rt::UiImage>()->SetColor(rt::Color::FromHex(0x2060E0));
        m_h->Step();
    }
    rt::RectTransform* m_rect = nullptr;
};

TEST_F(ShareCaptureTest, APictureIsWrittenWholeAndAStaleOneIsRemovedFirst) {
    std::optional<bool> written;
    m_ui->TakeScreenShot("share.jpg", m_rect, [&](bool ok) { written = ok; });
    m_h->Step(2);
    ASSERT_EQ(written, true);
    const auto shot = rt::ImageCodec::Load(m_root / "data/share.jpg");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1080);
    EXPECT_EQ(shot->Height(), 1080);
    EXPECT_FALSE(fs::exists(m_root / "data/share.jpg.tmp"));

    // Without anything drawing the frame the capture answers at once, and the old picture is gone.
    rt::Renderer* renderer = rt::UiSystem::CurrentRenderer();
    rt::UiSystem::Install(m_h->Engine(), nullptr);
    written.reset();
    m_ui->TakeScreenShot("share.jpg", m_rect, [&](bool ok) { written = ok; });
    EXPECT_EQ(written, false);
    EXPECT_FALSE(fs::exists(m_root / "data/share.jpg"));
    rt::UiSystem::Install(m_h->Engine(), renderer);
}

}  // namespace
}  // namespace ui_test
