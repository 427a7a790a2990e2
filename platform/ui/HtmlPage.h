#pragma once
// What the web view shows of a page: its title, its readable text in blocks (paragraphs,
// headings, list items) made of runs, and its links. Scripts, styles and the head are left
// out; nothing is run. Tolerant of broken markup: whatever cannot be read is skipped.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct HtmlPage {
    enum class BlockStyle { Paragraph, Heading1, Heading2, Heading3, ListItem, Preformatted };

    struct Run {
        std::string text;
        int link = -1;  // index into links, or -1 for plain text
    };
    struct Block {
        BlockStyle style = BlockStyle::Paragraph;
        std::vector<Run> runs;
    };
    struct Link {
        std::string href;  // as written
        std::string text;  // its readable text
    };

    std::string title;
    std::vector<Block> blocks;
    std::vector<Link> links;

    static HtmlPage parse(std::string_view html);
    // A page of plain text: one block per line.
    static HtmlPage fromPlainText(std::string_view text);

    // The readable text, blocks separated by new lines.
    std::string text() const;
};

// The text with the character references (&amp;, &#39;, &#x41;, &nbsp; ...) replaced.
std::string decodeHtmlEntities(std::string_view text);

}  // namespace ui
