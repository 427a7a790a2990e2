#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/TextLayout.h"

using Range = core::utf16::Range;

namespace {

const gfx::Font& font16() {
    static const gfx::Font f("Helvetica", 16);
    return f;
}

FastAttributedStringPtr build(std::string_view text, std::vector<FastAttributedStringCustomLink> custom = {}) {
    return UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(text, font16(), custom);
}

FastAttributedStringSize measure(const FastAttributedStringPtr& s, float wp, float wl, bool truncate = true) {
    return UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        s, wp, wl, truncate);
}

// The first link holding the index, as the label resolves a tap.
const FastAttributedStringCustomLink* linkAt(const FastAttributedString& s, std::size_t index) {
    for (const auto& l : s.mutableLinks)
        if (l.range.location <= index && index < l.range.end()) return &l;
    return nullptr;
}

std::string lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "\nline " : "line ") + std::to_string(i);
    return text;
}

}  // namespace

TEST(UIFastLabelLayout, BuildsLinksCustomFirstAndPaintsThem) {
    EXPECT_EQ(build(""), nullptr);

    FastAttributedStringCustomLink mention{.url = "id5", .range = {0, 3}};
    FastAttributedStringCustomLink overlapping{.url = "club7", .range = {10, 9}};
    auto s = build("Ann wrote tamor.ru then call 89001234567 or +7 912 345-67-89", {mention, overlapping});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->mutableLinks.size(), 5u);
    EXPECT_EQ(s->mutableLinks[0], mention);
    EXPECT_EQ(s->mutableLinks[1], overlapping);
    EXPECT_EQ(s->mutableLinks[2].url, "http://tamor.ru");
    EXPECT_EQ(s->mutableLinks[2].range, (Range{10, 8}));
    EXPECT_EQ(s->mutableLinks[3].url, "tel://89001234567");
    EXPECT_EQ(s->mutableLinks[3].resultType, 32u);
    // A number written with spaces dials without them.
    EXPECT_EQ(s->mutableLinks[4].range, (Range{44, 16}));
    EXPECT_EQ(s->mutableLinks[4].url, "tel://+7912345-67-89");
    for (const auto& l : s->mutableLinks) EXPECT_EQ(l.resultType, 32u);

    // A position covered by both the custom link and the detected address resolves to the custom one.
    EXPECT_EQ(linkAt(*s, 12)->url, "club7");

    const auto& a = s->attrString;
    EXPECT_EQ(a.attributesAt(1).color, UIFastLabelLayout::linkColor());
    EXPECT_EQ(a.attributesAt(5).color, std::nullopt);  // plain text keeps the default black
    EXPECT_EQ(a.attributesAt(30).color, UIFastLabelLayout::linkColor());
    EXPECT_EQ(a.attributesAt(1).font, font16());
    EXPECT_NEAR(a.lineSpacing(), font16().leading(), 1e-9);
}

TEST(UIFastLabelLayout, LinkRangesCountUtf16UnitsInCyrillicAndEmojiText) {
    // "Привет 😀 " is 10 units (the emoji takes two), so the address starts at 10.
    FastAttributedStringCustomLink hashtag{.stringUrl = "#тег", .range = {21, 4}};
    auto s = build("Привет 😀 vk.com/x и #тег 👍🏽 8-900-123-45-67", {hashtag});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->mutableLinks.size(), 3u);
    EXPECT_EQ(s->mutableLinks[1].range, (Range{10, 8}));
    EXPECT_EQ(s->mutableLinks[1].url, "http://vk.com/x");
    EXPECT_EQ(s->mutableLinks[2].range, (Range{31, 15}));
    EXPECT_EQ(s->mutableLinks[2].url, "tel://8-900-123-45-67");
    EXPECT_EQ(core::utf16::substr(s->attrString.string(), s->mutableLinks[2].range), "8-900-123-45-67");
    EXPECT_EQ(s->attrString.attributesAt(22).color, UIFastLabelLayout::linkColor());
}

TEST(UIFastLabelLayout, MeasuresBothOrientationsAndLeavesShortTextUncut) {
    auto s = build("Just one line");
    auto size = measure(s, 200, 300);
    EXPECT_GT(size.portraitSize.width, 0);
    EXPECT_LE(size.portraitSize.width, 200);
    EXPECT_EQ(size.portraitSize.height, std::ceil(font16().ascender() - font16().descender()));
    EXPECT_EQ(size.landscapeSize, size.portraitSize);
    EXPECT_EQ(size.portraitSizeTruncated, FastAttributedStringSize::Size{});
    EXPECT_EQ(size.landscapeSizeTruncated, FastAttributedStringSize::Size{});
    EXPECT_FALSE(s->truncatedLinePortrait);
    EXPECT_FALSE(s->truncatedLineLandscape);
    EXPECT_EQ(s->drawSizePortrait, (gfx::Size{200, size.portraitSize.height}));
    EXPECT_EQ(s->drawSizeLandscape, (gfx::Size{300, size.landscapeSize.height}));

    EXPECT_EQ(measure(nullptr, 200, 300), FastAttributedStringSize{});
}

TEST(UIFastLabelLayout, EqualWidthsCutBothAtSeventyUnderThePortraitHeight) {
    // Seven lines of 16-point text are about 128 high: past 124, so both orientations are cut,
    // at the first line whose bottom passes 70 (the fourth; the third ends near 55).
    auto s = build(lines(7));
    auto size = measure(s, 200, 200);
    gfx::TextLayout layout(s->attrString, 200);
    ASSERT_EQ(layout.lines().size(), 7u);
    const auto& fourth = layout.lines()[3];
    ASSERT_LT(layout.lines()[2].bottom(), 70);
    ASSERT_GT(layout.lines()[2].bottom(), 50);

    double h = layout.suggestedSize().height;
    float bottom = static_cast<float>(std::ceil(h - (std::ceil(h) - fourth.origin.y) + fourth.descent));
    EXPECT_EQ(size.portraitSizeTruncated, (FastAttributedStringSize::Size{size.portraitSize.width, bottom}));
    EXPECT_EQ(size.landscapeSizeTruncated, size.portraitSizeTruncated);
    ASSERT_TRUE(s->truncatedLinePortrait);
    EXPECT_EQ(s->truncatedLinePortrait->string(), "line 4…");  // the line break became the ellipsis
    EXPECT_EQ(s->truncatedLinePortrait->runs().size(), 1u);
    EXPECT_EQ(s->truncatedLinePortrait->runs()[0].attributes.color, gfx::Color::black());
    EXPECT_EQ(s->truncatedLinePortraitStart, fourth.range);
    EXPECT_EQ(s->drawSizeTruncationPortrait, (gfx::Size{200, bottom}));
    EXPECT_EQ(s->truncatedLineFramePortrait,
              (gfx::Rect{0, std::ceil(fourth.descent), h > 0 ? layout.suggestedSize().width : 0, fourth.ascent + fourth.descent}));
    EXPECT_EQ(s->truncatedLineLandscape->string(), "line 4…");
}

TEST(UIFastLabelLayout, DifferentWidthsCutLandscapeAtFiftyUnderItsOwnHeight) {
    // Six lines (about 110 high): under 124, so portrait stays whole; the landscape pass has
    // its own width, so the limit is 50 and 110 > 104 cuts it at the third line.
    auto six = build(lines(6));
    auto size = measure(six, 200, 300);
    EXPECT_EQ(size.portraitSizeTruncated, FastAttributedStringSize::Size{});
    ASSERT_TRUE(six->truncatedLineLandscape);
    EXPECT_EQ(six->truncatedLineLandscape->string(), "line 3…");
    EXPECT_FALSE(six->truncatedLinePortrait);
    EXPECT_GT(size.landscapeSizeTruncated.height, 50);
    EXPECT_LT(size.landscapeSizeTruncated.height, 70);

    // A paragraph that wraps to many lines in portrait but few in landscape: the landscape
    // pass looks at the landscape height, which is under 104, so it is not cut.
    std::string text = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    auto wrapped = build(text + "\n" + lines(3));
    size = measure(wrapped, 60, 2000);
    gfx::TextLayout portrait(wrapped->attrString, 60);
    ASSERT_GT(portrait.suggestedSize().height, 124);
    EXPECT_GT(size.portraitSizeTruncated.height, 70);
    EXPECT_TRUE(wrapped->truncatedLinePortrait);
    EXPECT_EQ(size.landscapeSizeTruncated, FastAttributedStringSize::Size{});
    EXPECT_FALSE(wrapped->truncatedLineLandscape);
}

TEST(UIFastLabelLayout, HeightOfExactlyTheLimitPlus54IsNotCut) {
    // Two lines with the spacing set so the whole text is exactly 124 high (Pango positions are
    // multiples of 1/1024, so the sum is exact); a hair more spacing makes it cut.
    auto s = build("first\nsecond");
    s->attrString.setLineSpacing(0);
    gfx::TextLayout bare(s->attrString, 200);
    double gap = 124 - bare.suggestedSize().height;
    s->attrString.setLineSpacing(gap);
    gfx::TextLayout exact(s->attrString, 200);
    ASSERT_DOUBLE_EQ(exact.suggestedSize().height, 124);
    EXPECT_EQ(measure(s, 200, 200).portraitSizeTruncated, FastAttributedStringSize::Size{});

    s->attrString.setLineSpacing(gap + 1.0 / 1024);
    auto size = measure(s, 200, 200);
    // The line's bottom is taken against a box rounded up to 125, so it lands just under 124.
    EXPECT_EQ(size.portraitSizeTruncated.height, 124);
    ASSERT_TRUE(s->truncatedLinePortrait);
    EXPECT_EQ(s->truncatedLinePortrait->string(), "secon…");
}

TEST(UIFastLabelLayout, CutLineEndingInAnEmojiLosesItWhole) {
    auto s = build(lines(3) + "\nline 😀\n" + lines(4));
    measure(s, 300, 300);
    ASSERT_TRUE(s->truncatedLinePortrait);
    EXPECT_EQ(s->truncatedLinePortrait->string(), "line 😀…");
    // A line that ends in the emoji itself (no break after it) drops both its units.
    // (The last line is set large so that it alone passes both 70 and 124.)
    auto t = build(lines(3) + "\nline 😀");
    t->attrString.setFont({21, 7}, gfx::Font("Helvetica", 70));
    measure(t, 300, 300);
    ASSERT_TRUE(t->truncatedLinePortrait);
    EXPECT_EQ(t->truncatedLinePortrait->string(), "line …");
}

TEST(UIFastLabelLayout, ManyThreadsMeasureAtOnceWithTheSameResults) {
    std::vector<std::string> texts;
    for (int i = 0; i < 24; ++i)
        texts.push_back("Сообщение " + std::to_string(i) + " with a link tamor.ru/id" + std::to_string(i) +
                        " and 😀 emoji, phone 8900123456" + std::to_string(i % 10) + "\n" + lines(i % 9));
    auto run = [&](std::vector<FastAttributedStringSize>& out) {
        for (const auto& t : texts) out.push_back(measure(build(t), 200, 300));
    };
    std::vector<FastAttributedStringSize> expected;
    run(expected);

    constexpr int kThreads = 6;
    std::vector<std::vector<FastAttributedStringSize>> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) threads.emplace_back([&, i] { run(results[i]); });
    for (auto& t : threads) t.join();
    for (const auto& r : results) EXPECT_EQ(r, expected);
}

// The wider column reuses the narrower one's lines only when that cannot change them: the
// landscape result must equal laying the text out at the landscape width alone.
TEST(UIFastLabelLayout, WiderColumnMeasuresAsIfLaidOutOnItsOwn) {
    const std::string texts[] = {
        "Short",
        lines(3),
        "A text long enough to wrap in the narrow column but perhaps not in the wide one",
        "שלום עולם",  // right to left: its lines sit against the right edge
        "a\n\nb",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto both = measure(build(text), 120, 300);
        auto alone = measure(build(text), 300, 300);
        EXPECT_EQ(both.landscapeSize, alone.portraitSize);
    }
}

TEST(TextLayout, OnlyUnwrappedLeftAlignedLinesStayTheSameWhenWider) {
    gfx::AttributedString shortText("Short", font16()), wrapped("one two three four five six seven", font16()),
        rtl("שלום עולם", font16()), hard(lines(3), font16());
    EXPECT_TRUE(gfx::TextLayout(shortText, 200).sameAtWiderWidths());
    EXPECT_TRUE(gfx::TextLayout(hard, 200).sameAtWiderWidths());
    EXPECT_FALSE(gfx::TextLayout(wrapped, 60).sameAtWiderWidths());
    EXPECT_FALSE(gfx::TextLayout(rtl, 200).sameAtWiderWidths());
}

namespace {

// Everything measuring writes into the object and returns, to compare two ways of sizing.
void expectSameSizing(const FastAttributedString& a, const FastAttributedStringSize& aSize, const FastAttributedString& b,
                      const FastAttributedStringSize& bSize) {
    EXPECT_EQ(aSize, bSize);
    EXPECT_EQ(a.drawSizePortrait, b.drawSizePortrait);
    EXPECT_EQ(a.drawSizeLandscape, b.drawSizeLandscape);
    auto cutText = [](const std::optional<gfx::AttributedString>& line) { return line ? line->string() : "(none)"; };
    EXPECT_EQ(cutText(a.truncatedLinePortrait), cutText(b.truncatedLinePortrait));
    EXPECT_EQ(cutText(a.truncatedLineLandscape), cutText(b.truncatedLineLandscape));
    EXPECT_EQ(a.truncatedLinePortraitStart, b.truncatedLinePortraitStart);
    EXPECT_EQ(a.truncatedLineLandscapeStart, b.truncatedLineLandscapeStart);
    EXPECT_EQ(a.truncatedLineFramePortrait, b.truncatedLineFramePortrait);
    EXPECT_EQ(a.truncatedLineFrameLandscape, b.truncatedLineFrameLandscape);
    EXPECT_EQ(a.drawSizeTruncationPortrait, b.drawSizeTruncationPortrait);
    EXPECT_EQ(a.drawSizeTruncationLandscape, b.drawSizeTruncationLandscape);
}

UIFastLabelLayout::Preview preview(std::string_view text, float wp, float wl,
                                   std::vector<FastAttributedStringCustomLink> custom = {}) {
    return UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(text, font16(), custom, wp, wl);
}

std::string words(std::size_t bytes) {
    static const char* list[] = {"встреча", "tomorrow", "at", "the", "station", "😀", "call", "8-900-123-45-67",
                                 "or", "see", "tamor.ru/id5", "привет"};
    std::string t;
    for (std::size_t i = 0; t.size() < bytes; ++i) t += (t.empty() ? "" : " ") + std::string(list[(i * 7) % 12]);
    return t;
}

}  // namespace

// A text the preview's part holds whole is built and measured exactly as building and then
// measuring with the cut do; the zero-width spaces hold no line, so the first part laid out
// settles nothing and has to grow.
TEST(UIFastLabelLayout, PreviewOfATextItHoldsWholeMatchesTheCutMeasuring) {
    std::string spaces;
    for (int i = 0; i < 4000; ++i) spaces += "\u200B";
    const std::string texts[] = {
        "Just one line", lines(6), lines(7), lines(3) + "\nline 😀\n" + lines(4), "שלום עולם\n" + lines(9),
        words(300), "x" + spaces + "\n" + lines(20),
    };
    FastAttributedStringCustomLink mention{.url = "id5", .range = {0, 4}};
    for (const auto& text : texts) {
        for (auto [wp, wl] : {std::pair{200.f, 200.f}, {200.f, 300.f}, {254.f, 502.f}}) {
            SCOPED_TRACE(text.substr(0, 40) + " at " + std::to_string(wp) + "/" + std::to_string(wl));
            auto p = preview(text, wp, wl, {mention});
            auto exact = build(text, {mention});
            auto exactSize = measure(exact, wp, wl);
            ASSERT_TRUE(p.text);
            EXPECT_TRUE(p.whole);
            EXPECT_EQ(p.text->attrString.string(), text);
            EXPECT_EQ(p.text->mutableLinks, exact->mutableLinks);
            expectSameSizing(*p.text, p.size, *exact, exactSize);
        }
    }
    auto none = preview("", 200, 300);
    EXPECT_EQ(none.text, nullptr);
    EXPECT_EQ(none.size, FastAttributedStringSize{});
}

// A megabyte of text costs no more than its preview: only a part about as long as the
// preview's lines is built (links found) and laid out, and it is cut as a short text with the
// same start is.
TEST(UIFastLabelLayout, PreviewOfAMegabyteIsBoundedAndCutAsTheSameStart) {
    const std::string longText = words(1 << 20);
    const std::string start = longText.substr(0, longText.find(' ', 2048));
    FastAttributedStringCustomLink early{.url = "id5", .range = {8, 8}}, late{.url = "id6", .range = {900000, 4}};

    for (auto [wp, wl] : {std::pair{254.f, 502.f}, {200.f, 200.f}}) {
        SCOPED_TRACE(wp);
        const auto began = std::chrono::steady_clock::now();
        auto big = preview(longText, wp, wl, {early, late});
        const auto took = std::chrono::steady_clock::now() - began;
        // Generous for a sanitizer build on a busy machine; measuring the whole megabyte took
        // several times this.
        EXPECT_LT(took, std::chrono::milliseconds(500));

        auto small = preview(start, wp, wl, {early});
        ASSERT_TRUE(big.text && small.text);
        EXPECT_FALSE(big.whole);
        EXPECT_LT(big.text->attrString.length(), 8192u);
        EXPECT_EQ(big.size.portraitSizeTruncated, small.size.portraitSizeTruncated);
        EXPECT_EQ(big.size.landscapeSizeTruncated, small.size.landscapeSizeTruncated);
        EXPECT_NE(big.size.portraitSizeTruncated.height, 0);
        EXPECT_EQ(big.text->truncatedLinePortrait->string(), small.text->truncatedLinePortrait->string());
        EXPECT_EQ(big.text->truncatedLineLandscapeStart, small.text->truncatedLineLandscapeStart);
        // Links are those of the built part: the custom link far past it is left out.
        EXPECT_EQ(big.text->mutableLinks.front(), early);
        for (const auto& l : big.text->mutableLinks) EXPECT_LE(l.range.end(), big.text->attrString.length());
        // The full height is the built part's, past the cut; the whole text is measured when opened.
        EXPECT_GT(big.size.portraitSize.height, big.size.portraitSizeTruncated.height);
        EXPECT_EQ(big.text->drawSizePortrait.height, big.size.portraitSize.height);
    }
}

// The part built ends on a character: never inside a surrogate pair or a UTF-8 sequence.
TEST(UIFastLabelLayout, PreviewPartEndsOnACharacter) {
    std::string emoji, cyrillic;
    for (int i = 0; i < 20000; ++i) emoji += "😀";
    for (int i = 0; i < 20000; ++i) cyrillic += "ж";
    for (const std::string& text : {emoji, "a" + emoji, cyrillic, "a" + cyrillic}) {
        auto p = preview(text, 254, 502);
        ASSERT_TRUE(p.text);
        ASSERT_FALSE(p.whole);
        const std::string& part = p.text->attrString.string();
        EXPECT_EQ(text.compare(0, part.size(), part), 0);
        // The part is valid UTF-8 ending on a whole character, so it converts back unchanged.
        EXPECT_EQ(core::utf16::fromUtf16(core::utf16::toUtf16(part)), part);
        const std::string next = text.substr(part.size(), 4);
        std::size_t i = 0;
        EXPECT_NE(core::utf16::decode(next, i), U'\uFFFD');
    }
}

// A stretch without a break opportunity is broken between characters where it meets the edge,
// as a word longer than a line is, in time that grows with it only in proportion: the text
// stays whole, and so does a long link in it, in the whole text and in a post's preview.
TEST(UIFastLabelLayout, AStretchWithoutABreakOpportunityIsBrokenAndKeptWhole) {
    std::string words, ideographs, emoji, wideLetters, brackets;
    while (words.size() < 20000) words += "a word of ordinary text ";
    while (ideographs.size() < 20000) ideographs += "文字";
    while (emoji.size() < 20000) emoji += "😀";
    while (wideLetters.size() < 20000) wideLetters += "𝐀";  // two units each, no break between
    while (brackets.size() < 20000) brackets += "( ";  // no break after an opening bracket's spaces
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"ordinary words", words},
        {"ideographs, which break between each other", ideographs},
        {"one letter repeated", std::string(70000, 'w')},
        {"a long link after a word", "see https://example.com/" + std::string(70000, 'q') + " and more"},
        {"emoji, which break between each other", emoji},
        {"letters of two units each", wideLetters},
        {"brackets and spaces", brackets},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        auto s = build(c.text);
        auto size = measure(s, 254, 502, false);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
        EXPECT_EQ(s->attrString.string(), c.text) << c.name;
        EXPECT_GT(size.portraitSize.height, 1000) << c.name;
        EXPECT_LE(size.portraitSize.width, 254) << c.name;
    }

    const std::string address = "https://example.com/" + std::string(4096, 'q');
    const std::string post = "see " + address + " and more";
    auto whole = build(post);
    ASSERT_EQ(whole->mutableLinks.size(), 1u);
    EXPECT_EQ(whole->mutableLinks[0].url, address);
    EXPECT_EQ(whole->mutableLinks[0].range, (Range{4, address.size()}));
    auto preview = UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(post, font16(), {}, 254, 502);
    ASSERT_FALSE(preview.whole);
    ASSERT_EQ(preview.text->mutableLinks.size(), 1u);
    EXPECT_EQ(preview.text->mutableLinks[0].url, address);
    EXPECT_EQ(preview.text->mutableLinks[0].range.location, 4u);
    EXPECT_LE(preview.text->mutableLinks[0].range.end(), preview.text->attrString.length());
}
