#include "views/PageView.h"

#include <algorithm>

#include "platform/core/Strings.h"
#include "views/AttachmentEngine.h"

namespace {

// The row's button shows its title from the left edge, vertically centred, cut at the tail.
class LeftAlignedButton : public UIButtonHighlight {
public:
    LeftAlignedButton() : UIButtonHighlight(ui::ButtonType::Custom) {}
    void layoutSubviews() override {
        UIButtonHighlight::layoutSubviews();
        ui::Rect content = bounds().inset(contentEdgeInsets());
        ui::Rect f = titleLabel().frame();
        titleLabel().setFrame({content.x(), f.y(), std::min(titleLabel().sizeThatFits({0, 0}).width, content.width()),
                               f.height()});
    }
};

}  // namespace

PageView::PageView(const ui::Rect& frame) : ui::Control(frame) {}

void PageView::setUp() {
    const double w = bounds().width();
    pageLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 0, w - 10, 16});
    pageLabel_->setUserInteractionEnabled(true);
    pageLabel_->setTextColor(gfx::Color::rgb255(85, 85, 85));
    pageLabel_->setHighlightedTextColor(gfx::Color::white());
    pageLabel_->setText(core::Strings::localized("page"));
    pageLabel_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
    pageLabel_->setFont(gfx::Font::boldSystemFont(12));
    addSubview(pageLabel_);

    linkButton_ = std::make_shared<LeftAlignedButton>();
    linkButton_->setFrame({0, 0, 43, 43});
    linkButton_->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    linkButton_->titleLabel().setNumberOfLines(1);
    linkButton_->titleLabel().setLineBreakMode(ui::LineBreakMode::TailTruncation);
    linkButton_->titleLabel().setFont(gfx::Font::systemFont(12));
    linkButton_->setContentMode(ui::ContentMode::TopLeft);
    linkButton_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
    linkButton_->setTitleColorForState(kLinkColor, ui::ControlStateNormal);
    linkButton_->setTitleColorForState(kLinkColor, ui::ControlStateHighlighted);
    addSubview(linkButton_);
}

std::shared_ptr<PageView> PageView::create(const ui::Rect& frame) {
    std::shared_ptr<PageView> view(new PageView(frame));
    view->setUp();
    std::weak_ptr<PageView> weak = view;
    view->linkButton_->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->linkButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    return view;
}

void PageView::clean() {
    nid = {};
    pid = {};
    url = {};
    title = {};
    gid = {};
    wallPost.reset();
}

void PageView::linkButtonPressed() {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    if (wallPost) {
        engine->showWallPostWithPidWithOwnerOrPostObject({}, {}, wallPost);
    } else if (!nid.empty()) {
        engine->showNoteWithOwner(nid, gid);
    } else if (!pid.empty()) {
        engine->showPageWithGidAndTitle(pid, gid, title);
    } else {
        FastAttributedStringCustomLink link;
        link.url = url.toString();
        link.resultType = FastAttributedStringCustomLink::kLinkResultType;
        engine->processLink(link);
    }
}

void PageView::setHighlightedTable(bool highlighted) {
    pageLabel_->setHighlighted(highlighted);
    linkButton_->setTitleColorForState(highlighted ? gfx::Color::white() : kLinkColor, ui::ControlStateNormal);
}
