#include <gtest/gtest.h>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"

using namespace gfx;
using Range = core::utf16::Range;

TEST(AttributedString, RunsSplitMergeAndFollowReplacements) {
    Font regular("Helvetica", 14), bold("Helvetica-Bold", 14);
    AttributedString s("Привет, мир 😀!", regular);  // 14 + 2 units for the emoji
    ASSERT_EQ(s.length(), 15u);
    s.setColor({8, 3}, Color::rgb255(69, 95, 135));
    s.setFont({0, 6}, bold);
    auto runs = s.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].range, (Range{0, 6}));
    EXPECT_EQ(runs[1].range, (Range{6, 2}));
    EXPECT_EQ(runs[2].range, (Range{8, 3}));
    EXPECT_TRUE(runs[2].attributes.color.has_value());
    EXPECT_EQ(runs[3].range, (Range{11, 4}));

    // Painting the link range back the same way as its neighbours merges the runs.
    s.setFont({0, 15}, regular);
    s.setColor({0, 15}, Color::black());
    EXPECT_EQ(s.runs().size(), 1u);

    // Replacing the emoji (two units) by an ellipsis keeps the attributes of what it replaces.
    AttributedString t("ab😀", regular);
    t.setColor({2, 2}, Color::white());
    t.replaceCharacters({2, 2}, "…");
    EXPECT_EQ(t.string(), "ab…");
    ASSERT_EQ(t.runs().size(), 2u);
    EXPECT_EQ(t.runs()[1].range, (Range{2, 1}));
    EXPECT_EQ(t.runs()[1].attributes.color, Color::white());

    AttributedString sub = s.substring({8, 100});
    EXPECT_EQ(sub.string(), "мир 😀!");
    EXPECT_EQ(sub.length(), 7u);
}

TEST(TextLayout, WrapsIntoLinesWhoseRangesCoverTheText) {
    AttributedString s("Привет 😀 мир, this line wraps somewhere\nand a second paragraph", Font("Helvetica", 16));
    TextLayout layout(s, 120);
    const auto& lines = layout.lines();
    ASSERT_GE(lines.size(), 4u);
    std::size_t next = 0;
    for (const auto& l : lines) {
        EXPECT_EQ(l.range.location, next);
        EXPECT_LE(l.width, 120.5);
        EXPECT_GT(l.ascent, 0);
        EXPECT_GT(l.descent, 0);
        next = l.range.end();
    }
    EXPECT_EQ(next, s.length());
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].origin.y, lines[i - 1].origin.y);

    // The break belongs to the line it ends; the next paragraph starts right after it.
    std::size_t newline = core::utf16::unitIndex(s.string(), s.string().find('\n'));
    auto second = std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.range.location == newline + 1; });
    ASSERT_NE(second, lines.end());
    EXPECT_EQ((second - 1)->range.end(), newline + 1);

    Size size = layout.suggestedSize();
    EXPECT_LE(size.width, 120.5);
    EXPECT_DOUBLE_EQ(size.height, lines.back().bottom());
    EXPECT_DOUBLE_EQ(layout.suggestedSize(lines[1].bottom()).height, lines[1].bottom());
}

TEST(TextLayout, LineSpacingAddsSpaceBetweenLines) {
    AttributedString s("one\ntwo", Font("Helvetica", 16));
    TextLayout tight(s, 0);
    s.setLineSpacing(4);
    TextLayout loose(s, 0);
    EXPECT_NEAR(loose.suggestedSize().height - tight.suggestedSize().height, 4, 0.01);
}

TEST(TextLayout, PointsMapToUtf16Indexes) {
    // Cyrillic and an emoji before the target, so bytes, code points and units all differ.
    AttributedString s("Да 😀 xyz", Font("Helvetica", 20));
    TextLayout layout(s, 0);
    ASSERT_EQ(layout.lines().size(), 1u);
    const auto& line = layout.lines()[0];
    std::size_t x = 6;  // "Да 😀 " is 2 + 1 + 2 + 1 units
    double left = 0;
    for (double px = 0; px < line.width; px += 0.25) {
        if (layout.characterIndexAtPoint({px, line.origin.y}) == x) {
            left = px;
            break;
        }
    }
    ASSERT_GT(left, 0);
    EXPECT_EQ(layout.characterIndexAtPoint({left + 1, line.origin.y - 2}), x);
    EXPECT_EQ(layout.stringIndexForPosition(0, left + 0.1), x);
    EXPECT_EQ(layout.stringIndexForPosition(0, -10), 0u);
    EXPECT_EQ(layout.stringIndexForPosition(0, 1000), s.length());
    EXPECT_EQ(layout.characterIndexAtPoint({1000, line.origin.y}), std::nullopt);
    EXPECT_EQ(layout.characterIndexAtPoint({left, line.bottom() + 5}), std::nullopt);
    // The emoji's two units map to one character: a point on it answers its first unit.
    std::optional<std::size_t> onEmoji;
    for (double px = 0; px < left && !onEmoji; px += 0.25)
        if (auto i = layout.characterIndexAtPoint({px, line.origin.y}); i && *i >= 3 && *i <= 4) onEmoji = i;
    EXPECT_EQ(onEmoji, 3u);
}

TEST(TextLayout, InvalidUtf8CountsOneUnitPerByte) {
    AttributedString s(std::string("a\xFF\xFE" "b"), Font("Helvetica", 12));
    TextLayout layout(s, 0);
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_EQ(layout.lines()[0].range, (Range{0, 4}));
    EXPECT_EQ(layout.stringIndexForPosition(0, 1000), 4u);
}
