#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class TextInputs : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setManualClock(true);
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        if (auto r = View::firstResponder()) r->resignFirstResponder();
        loop.advance(1);
        core::NotificationCenter::defaultCenter().removeObserver(this);
        Application::sharedApplication().resetForTesting();
    }
    // The composer's field as the screens set it up: Helvetica 15, 5 points each side, one to
    // three lines.
    std::shared_ptr<GrowingTextView> composer(double width = 210) {
        auto field = std::make_shared<GrowingTextView>(Rect{39, 17, width, 26});
        field->setContentInset({0, 5, 0, 5});
        field->setMinNumberOfLines(1);
        field->setMaxNumberOfLines(3);
        field->setFont(gfx::Font::systemFont(15));
        window->addSubview(field);
        return field;
    }
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<Window> window;
};

struct Recorder : GrowingTextViewDelegate {
    std::vector<std::string> events;
    std::vector<double> heights;
    bool refuseReturn = false;
    int returns = 0;
    void growingTextViewWillChangeHeight(GrowingTextView& v, double h) override {
        heights.push_back(h);
        events.push_back("height");
        EXPECT_NE(v.frame().height(), h);  // told before the change
    }
    void growingTextViewDidChangeHeight(GrowingTextView& v, double h) override { EXPECT_EQ(v.frame().height(), h); }
    bool growingTextViewShouldChangeTextInRangeReplacementText(GrowingTextView&, core::utf16::Range,
                                                               const std::string& s) override {
        if (s == "\n") ++returns;
        return !(refuseReturn && s == "\n");
    }
    void growingTextViewDidChange(GrowingTextView&) override { events.push_back("change"); }
    void growingTextViewDidBeginEditing(GrowingTextView&) override { events.push_back("begin"); }
    void growingTextViewDidEndEditing(GrowingTextView&) override { events.push_back("end"); }
};

bool validUtf8RoundTrip(const std::string& s) { return core::utf16::fromUtf16(core::utf16::toUtf16(s)) == s; }

}  // namespace

// Typed word by word, the field grows a line at a time up to three lines and reports each new
// height first; past three lines it stays and scrolls so the caret stays in sight; emptied, it
// goes back to one line.
TEST_F(TextInputs, GrowingFieldGrowsToItsMaximumThenScrollsInEveryScript) {
    const std::vector<std::pair<const char*, std::string>> scripts = {
        {"latin", "send me the photos from the trip "},
        {"cyrillic", "пришли мне фотографии из поездки "},
        {"emoji", "😀 👍🏽 🎉 ❤️ 🙈 🚀 "},
        {"hebrew", "שלח לי את התמונות מהטיול "},
        {"mixed", "ok שלום привет 😀 "},
    };
    for (const auto& [name, words] : scripts) {
        SCOPED_TRACE(name);
        auto d = std::make_shared<Recorder>();
        auto field = composer();
        field->setDelegate(d);
        const double oneLine = field->minHeight(), threeLines = field->maxHeight();
        EXPECT_EQ(field->frame().height(), oneLine);
        ASSERT_TRUE(field->becomeFirstResponder());

        auto inner = field->internalTextView();
        for (int typed = 0; typed < 40 && inner->contentSize().height <= threeLines + 40; ++typed)
            ASSERT_TRUE(Keyboard::shared().insertText(words));
        ASSERT_GE(d->heights.size(), 2u);
        for (std::size_t i = 1; i < d->heights.size(); ++i) EXPECT_GT(d->heights[i], d->heights[i - 1]);
        EXPECT_EQ(d->heights.back(), threeLines);
        EXPECT_EQ(field->frame().height(), threeLines);
        EXPECT_EQ(field->frame().y(), 17);  // the owner moves it; it keeps its origin
        // Scrolled to the end: the caret is inside the visible part.
        EXPECT_GT(inner->contentOffset().y, 0);
        EXPECT_EQ(inner->contentOffset().y, inner->contentSize().height - inner->bounds().height());
        Rect caret = inner->caretRect();
        EXPECT_GE(caret.y(), 0);
        EXPECT_LE(caret.maxY(), inner->bounds().height());

        std::size_t reports = d->heights.size();
        field->setSelectedRange({0, core::utf16::length(field->text())});
        Keyboard::shared().deleteBackward();
        EXPECT_EQ(field->text(), "");
        ASSERT_EQ(d->heights.size(), reports + 1);
        EXPECT_EQ(d->heights.back(), oneLine);
        EXPECT_EQ(inner->contentOffset().y, 0);
        field->resignFirstResponder();
        field->removeFromSuperview();
    }
}

TEST_F(TextInputs, GrowingFieldMeasuresOneLineAs34AndAnswersToNewText) {
    auto d = std::make_shared<Recorder>();
    auto field = composer();
    field->setDelegate(d);
    // One line of Helvetica 15 is the 34 points the screens lay their bars out with.
    EXPECT_EQ(field->frame().height(), 34);
    // Text given in code is measured too (the screens do this after a rotation).
    field->setText("one\ntwo");
    ASSERT_EQ(d->heights.size(), 1u);
    EXPECT_GT(d->heights[0], 34);
    EXPECT_LT(d->heights[0], field->maxHeight());
    field->setText("one\ntwo");
    EXPECT_EQ(d->heights.size(), 1u);  // same height: nothing to report
    // A wider field holds the text on fewer lines once it is given its text again.
    field->setText("hello there my friend, how are you");
    double narrow = field->frame().height();
    field->setFrame({39, 17, 320, narrow});
    field->layoutSubviews();
    field->setText(field->text());
    EXPECT_LT(field->frame().height(), narrow);
}

// The return key, typing and focus reach the delegate in order; a delegate that sends on
// return refuses the line break, so it never enters the text.
TEST_F(TextInputs, ReturnKeyAndEditingReachTheDelegate) {
    auto d = std::make_shared<Recorder>();
    auto field = composer();
    field->setDelegate(d);
    field->setPlaceholder("Write a message");
    EXPECT_EQ(field->internalTextView()->placeholder(), "Write a message");
    std::vector<std::string> posted;
    core::NotificationCenter::defaultCenter().addObserver(this, "", [&](const core::Notification& n) {
        if (n.name.rfind("ui.textView", 0) == 0) posted.push_back(n.name);
    });

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    Keyboard::shared().insertText("hi");
    Keyboard::shared().returnKey();
    EXPECT_EQ(field->text(), "hi\n");
    d->refuseReturn = true;
    Keyboard::shared().returnKey();
    EXPECT_EQ(field->text(), "hi\n");
    EXPECT_EQ(d->returns, 2);
    field->resignFirstResponder();
    EXPECT_EQ(d->events, (std::vector<std::string>{"begin", "change", "height", "change", "end"}));
    EXPECT_EQ(posted, (std::vector<std::string>{kTextViewTextDidBeginEditingNotification,
                                                kTextViewTextDidChangeNotification,
                                                kTextViewTextDidChangeNotification,
                                                kTextViewTextDidEndEditingNotification}));
}

// Edits by UTF-16 ranges as the model counts them: a range cutting a surrogate pair takes the
// whole character, one starting past the end is refused; the text stays valid.
TEST_F(TextInputs, RangeEditsNeverSplitASurrogatePair) {
    struct Case {
        const char* text;
        core::utf16::Range range;
        const char* replacement;
        bool changed;
        core::utf16::Range asked;  // what the delegate was shown
        const char* result;
    };
    const Case cases[] = {
        {"a😀b", {1, 1}, "", true, {1, 2}, "ab"},           // first half of the pair
        {"a😀b", {2, 1}, "x", true, {1, 2}, "axb"},         // second half
        {"a😀b", {2, 0}, "x", true, {1, 0}, "ax😀b"},       // a caret inside the pair
        {"a😀b", {3, 10}, "", true, {3, 1}, "a😀"},         // a length past the end
        {"a😀b", {5, 0}, "x", false, {}, "a😀b"},           // a start past the end
        {"Привет", {2, 2}, "ИВ", true, {2, 2}, "ПрИВет"},
        {"שלום", {2, 0}, "x", true, {2, 0}, "שלxום"},        // logical order kept
        {"👍🏽ok", {1, 2}, "", true, {0, 4}, "ok"},          // both pairs cut: both go
    };
    struct Spy : TextViewDelegate {
        std::vector<core::utf16::Range> asked;
        bool textViewShouldChangeTextInRangeReplacementText(TextView&, core::utf16::Range r,
                                                            const std::string&) override {
            asked.push_back(r);
            return true;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.range.location) + "+" +
                     std::to_string(c.range.length));
        auto spy = std::make_shared<Spy>();
        auto view = std::make_shared<TextView>(Rect{0, 0, 200, 100});
        view->setDelegate(spy);
        view->setText(c.text);
        EXPECT_EQ(view->replaceRangeWithText(c.range, c.replacement), c.changed);
        EXPECT_EQ(view->text(), c.result);
        EXPECT_TRUE(validUtf8RoundTrip(view->text()));
        if (c.changed) {
            ASSERT_EQ(spy->asked.size(), 1u);
            EXPECT_EQ(spy->asked[0], c.asked);
        } else {
            EXPECT_TRUE(spy->asked.empty());
        }
    }

    // The caret cannot stand inside a pair either, and delete takes the pair whole.
    auto view = std::make_shared<TextView>(Rect{0, 0, 200, 100});
    view->setText("a😀b");
    view->setSelectedRange({2, 0});
    EXPECT_EQ(view->selectedRange(), (core::utf16::Range{1, 0}));
    view->setSelectedRange({3, 0});
    view->deleteBackward();
    EXPECT_EQ(view->text(), "ab");
    EXPECT_EQ(view->selectedRange(), (core::utf16::Range{1, 0}));
    view->insertText("Ж");
    EXPECT_EQ(view->text(), "aЖb");
}

TEST_F(TextInputs, CopyAndPasteTextAndAnImage) {
    auto& board = Pasteboard::generalPasteboard();
    auto from = std::make_shared<TextField>(Rect{0, 0, 200, 30});
    auto to = std::make_shared<GrowingTextView>(Rect{0, 40, 200, 30});
    window->addSubview(from);
    window->addSubview(to);
    from->setText("Привет 😀 world");

    ASSERT_TRUE(from->becomeFirstResponder());
    EXPECT_FALSE(Keyboard::shared().copy());  // nothing selected
    from->setSelectedRange({0, 9});
    long before = board.changeCount();
    EXPECT_TRUE(Keyboard::shared().copy());
    EXPECT_EQ(board.changeCount(), before + 1);
    EXPECT_EQ(board.string(), "Привет 😀");
    ASSERT_TRUE(to->becomeFirstResponder());
    to->setText("> ");
    EXPECT_TRUE(Keyboard::shared().paste());
    EXPECT_EQ(to->text(), "> Привет 😀");
    to->setSelectedRange({0, 2});
    EXPECT_TRUE(Keyboard::shared().cut());
    EXPECT_EQ(to->text(), "Привет 😀");
    EXPECT_EQ(board.string(), "> ");

    // An image replaces the text; pasting it into a text input inserts nothing.
    gfx::Image image = gfx::Image::placeholder({12, 7});
    board.setImage(image);
    EXPECT_FALSE(board.hasStrings());
    ASSERT_TRUE(board.image());
    EXPECT_EQ(board.image()->size(), (Size{12, 7}));
    EXPECT_FALSE(Keyboard::shared().paste());
    EXPECT_EQ(to->text(), "Привет 😀");

    // A paste a delegate refuses (a length limit) inserts nothing at all.
    struct Limit : TextFieldDelegate {
        bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& f, core::utf16::Range r,
                                                                     const std::string& s) override {
            return core::utf16::length(f.text()) - r.length + core::utf16::length(s) <= 5;
        }
    };
    auto limit = std::make_shared<Limit>();
    from->setDelegate(limit);
    from->setText("abc");
    board.setString("defg");
    EXPECT_FALSE(from->paste());
    EXPECT_EQ(from->text(), "abc");
}

// The desktop window installs its clipboard as the pasteboard's backend: writes go to it and
// reads come from it; a write it refuses stays in the program.
TEST_F(TextInputs, PasteboardUsesAnInstalledClipboard) {
    struct Clipboard : PasteboardBackend {
        std::optional<std::string> text, png;
        bool refuse = false;
        std::optional<std::string> readText() override { return text; }
        bool writeText(const std::string& t) override {
            if (refuse) return false;
            text = t, png.reset();
            return true;
        }
        std::optional<std::string> readImagePNG() override { return png; }
        bool writeImagePNG(const std::string& p) override {
            if (refuse) return false;
            png = p, text.reset();
            return true;
        }
    };
    auto clip = std::make_shared<Clipboard>();
    auto& board = Pasteboard::generalPasteboard();
    board.setString("before");
    board.setBackend(clip);
    EXPECT_FALSE(board.hasStrings());  // the desktop's clipboard is empty
    clip->text = "from another program";
    EXPECT_EQ(board.string(), "from another program");
    board.setString("ours");
    EXPECT_EQ(clip->text, "ours");
    board.setImage(gfx::Image::placeholder({4, 3}));
    ASSERT_TRUE(clip->png);
    EXPECT_EQ(gfx::Image::decode(*clip->png)->size(), (Size{4, 3}));
    EXPECT_EQ(board.image()->size(), (Size{4, 3}));
    clip->png = "not an image";
    EXPECT_FALSE(board.hasImages());

    clip->refuse = true;
    clip->png.reset();
    board.setString("kept");
    EXPECT_EQ(board.string(), "kept");
}

// A tap puts the caret where it lands: past a line's end before its break, below the text at
// its end.
TEST_F(TextInputs, TapPlacesTheCaret) {
    auto view = std::make_shared<TextView>(Rect{0, 0, 320, 100});
    window->addSubview(view);
    view->setText("first line\nsecond");
    struct Case {
        Point at;
        std::size_t caret;
    };
    for (const auto& c : {Case{{300, 15}, 10}, Case{{2, 32}, 11}, Case{{100, 90}, 17}, Case{{0, 0}, 0}}) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        window->tap(c.at);
        loop.advance(1);  // no double taps
        EXPECT_TRUE(view->isFirstResponder());
        EXPECT_EQ(view->selectedRange(), (core::utf16::Range{c.caret, 0}));
    }
    window->tap({300, 15});
    Keyboard::shared().insertText("!");
    EXPECT_EQ(view->text(), "first line!\nsecond");
}
