#pragma once
// A one-line attachment row for a wiki page, a wall post, a note, a poll or a link: a small
// bold caption over a link-coloured button. What a tap opens depends on which target is set.
#include <memory>

#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorValue.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "views/UIButtonHighlight.h"

class PageView : public ui::Control {
public:
    static constexpr gfx::Color kLinkColor = gfx::Color::rgb255(43, 92, 140);

    static std::shared_ptr<PageView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& pageLabel() const { return pageLabel_; }
    const std::shared_ptr<UIButtonHighlight>& linkButton() const { return linkButton_; }

    // Targets, tried in this order by a tap: the post, the note (nid with gid as its owner),
    // the page (pid, gid, title), else the link address.
    TamorValue nid;
    TamorValue pid;
    TamorValue url;
    TamorValue title;
    TamorValue gid;
    std::shared_ptr<TamorPost> wallPost;

    void clean();
    void linkButtonPressed();
    // The host cell's selection: white text while selected.
    void setHighlightedTable(bool highlighted);

private:
    explicit PageView(const ui::Rect& frame);
    // Adds and styles the parts; views can be added only once the view is owned.
    void setUp();
    std::shared_ptr<ui::Label> pageLabel_;
    std::shared_ptr<UIButtonHighlight> linkButton_;
};
