// The message dialog: built from its template, replaces its text, has no time-out, and closes
// with its button or with Escape before any popup.
#include "game/ui/ScreenFixture.h"

#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UiController.h"

using namespace drift;

namespace {

using PopupDialogTest = test::PopupTemplateTest;

TEST_F(PopupDialogTest, DialogShowsTextReplacesItAndClosesWithItsButton) {
    PopupDialogCanvas* dialog = PopupDialogCanvas::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isShow());
    dialog->Show("No Video!");
    dialog->Show("No Internet!");
    EXPECT_TRUE(dialog->gameObject().activeSelf());
    EXPECT_EQ(dialog->text->text, "No Internet!");
    Seconds(30);
    EXPECT_TRUE(dialog->isShow()) << "no time-out";

    dialog->btnClose->Click();
    EXPECT_FALSE(dialog->isShow());
    EXPECT_FALSE(dialog->gameObject().activeSelf());

    // Escape closes the dialog before any popup.
    auto* ui = GameObject::Create("UiController")->AddComponent<UiController>();
    dialog->Show("No Video!");
    EXPECT_TRUE(ui->CloseTopPopup());
    EXPECT_FALSE(dialog->isShow());
}

} // namespace
