#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shell/UITextFieldTable.h"

namespace {

// Login, password and code: the password masked.
class Form : public UITextFieldTableDelegate {
public:
    int fieldCount() override { return 3; }
    std::string placeholderNameForField(int i) override { return "field " + std::to_string(i); }
    std::string textForField(int i) override { return i == 0 ? "anna" : ""; }
    ui::KeyboardType keyboardType(int i) override {
        return i == 0 ? ui::KeyboardType::EmailAddress : ui::KeyboardType::Default;
    }
    bool isFieldSecure(int i) override { return i == 1; }
};

class FormTable : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setManualClock(true);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        table = std::make_shared<UITextFieldTable>(ui::Rect{0, 0, 320, 400});
        window->addSubview(table);
        table->dataDelegate = form;
        table->initElement();
        table->layoutIfNeeded();
    }
    void TearDown() override {
        if (auto r = ui::View::firstResponder()) r->resignFirstResponder();
        loop.advance(1);
        core::Device::configure(core::DeviceProfile::phone());
        ui::Application::sharedApplication().resetForTesting();
    }
    // The row's own views, after the cell's built-in image and text label: field, placeholder
    // and, on the tablet, separator.
    std::vector<std::shared_ptr<ui::View>> views(int row) {
        auto cell = table->cellForRowAtIndexPath({0, row});
        if (!cell) return {};
        const auto& all = cell->contentView()->subviews();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (std::dynamic_pointer_cast<UITextFieldSecure>(all[i])) return {all.begin() + static_cast<long>(i), all.end()};
        return {};
    }
    std::shared_ptr<UITextFieldSecure> field(int row) {
        auto v = views(row);
        return v.empty() ? nullptr : std::dynamic_pointer_cast<UITextFieldSecure>(v[0]);
    }
    std::shared_ptr<ui::View> placeholder(int row) { return views(row).at(1); }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Form> form = std::make_shared<Form>();
    std::shared_ptr<UITextFieldTable> table;
};

}  // namespace

TEST_F(FormTable, RowsShowTheDelegatesFieldsWithTheirPlaceholders) {
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 44);
    auto login = field(0);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->text(), "anna");
    EXPECT_EQ(login->keyboardType(), ui::KeyboardType::EmailAddress);
    EXPECT_EQ(login->returnKeyType(), ui::ReturnKeyType::Done);
    EXPECT_EQ(login->frame(), (ui::Rect{10, 11, 300, 30}));
    EXPECT_TRUE(placeholder(0)->isHidden());
    EXPECT_FALSE(placeholder(1)->isHidden());
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(placeholder(1))->text(), "field 1");
    EXPECT_TRUE(field(1)->isSecure);
    EXPECT_FALSE(field(2)->isSecure);
    EXPECT_EQ(table->getFieldValue(0), "anna");
    EXPECT_EQ(table->getFieldValue(3), std::nullopt);
    EXPECT_EQ(table->getFieldValue(-1), std::nullopt);
}

TEST_F(FormTable, MaskedFieldShowsDotsAndStoresTheRealTextWhenEditingEnds) {
    auto password = field(1);
    ASSERT_TRUE(password->becomeFirstResponder());
    EXPECT_EQ(table->editingField, password);
    password->insertText("a");
    password->insertText("b");
    password->insertText("😀");
    EXPECT_EQ(password->text(), "●●●●");  // one dot per unit
    EXPECT_EQ(password->secureText, "ab😀");
    EXPECT_TRUE(placeholder(1)->isHidden());
    EXPECT_EQ(table->getFieldValue(1), "");  // not stored before editing ends
    table->doneEditing();
    EXPECT_EQ(table->getFieldValue(1), "ab😀");
    EXPECT_FALSE(table->editingField);
}

TEST_F(FormTable, EmptyingAFieldShowsItsPlaceholderAndReturnEndsEditing) {
    auto code = field(2);
    ASSERT_TRUE(code->becomeFirstResponder());
    code->insertText("7");
    EXPECT_TRUE(placeholder(2)->isHidden());
    code->deleteBackward();
    EXPECT_FALSE(placeholder(2)->isHidden());
    code->insertText("42");
    code->returnKey();
    EXPECT_FALSE(code->isEditing());
    EXPECT_EQ(code->text(), "42");  // the return key inserts nothing
    EXPECT_EQ(table->getFieldValue(2), "42");
}

TEST_F(FormTable, ValuesSurviveAReloadAndInitElementResetsThem) {
    auto code = field(2);
    ASSERT_TRUE(code->becomeFirstResponder());
    code->insertText("42");
    table->doneEditing();
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(field(2)->text(), "42");
    table->initElement();
    table->layoutIfNeeded();
    EXPECT_EQ(table->getFieldValue(2), "");
    EXPECT_EQ(field(2)->text(), "");
}

TEST_F(FormTable, ShrinksAboveTheKeyboardWhileEditingWhenAsked) {
    table->needUp = true;
    ASSERT_EQ(table->initialHeight, 400);
    ASSERT_TRUE(field(0)->becomeFirstResponder());
    EXPECT_EQ(table->frame().height(), 480 - 216);
    table->doneEditing();  // the keyboard hides
    EXPECT_EQ(table->frame().height(), 400);

    table->needUp = false;
    ASSERT_TRUE(field(0)->becomeFirstResponder());
    EXPECT_EQ(table->frame().height(), 400);
}

TEST_F(FormTable, TabletRowsAreTallerWithSeparatorsButTheLast) {
    core::Device::configure(core::DeviceProfile::tablet());
    table = std::make_shared<UITextFieldTable>(ui::Rect{0, 0, 356, 400});
    window->addSubview(table);
    table->dataDelegate = form;
    table->initElement();
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 45);
    ASSERT_EQ(views(0).size(), 3u);
    EXPECT_FALSE(views(0)[2]->isHidden());
    EXPECT_TRUE(views(2)[2]->isHidden());
}
