#include "views/MessageView.h"

#include "views/AttachmentEngine.h"
#include "views/ChatAttachView.h"

namespace {
constexpr unsigned kFlexibleWidthAndBottom = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin;
}

MessageView::MessageView(const ui::Rect& frame) : ui::View(frame) {}

void MessageView::setUp() {
    const double w = bounds().width(), h = bounds().height();
    sideBar_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 12, h - 4});
    sideBar_->setAutoresizingMask(ui::AutoresizingFlexibleRightMargin | ui::AutoresizingFlexibleHeight);
    sideBar_->setImage(gfx::Image::named("AttachedMessageBackground").stretchable(12, 6));

    avatarImage_ = std::make_shared<ui::ImageView>(ui::Rect{6, 0, 32, 32});
    avatarImage_->setUserInteractionEnabled(true);

    nameLabel_ = std::make_shared<ui::Label>(ui::Rect{42, 2, w - 45, 15});
    nameLabel_->setBackgroundColor(gfx::Color::clear());
    nameLabel_->setUserInteractionEnabled(false);
    nameLabel_->setTextColor(gfx::Color::black());
    nameLabel_->setHighlightedTextColor(gfx::Color::white());
    nameLabel_->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    nameLabel_->setAutoresizingMask(kFlexibleWidthAndBottom);
    nameLabel_->setFont(gfx::Font::boldSystemFont(12));

    timeLabel_ = std::make_shared<ui::Label>(ui::Rect{42, 17, w - 45, 14});
    timeLabel_->setBackgroundColor(gfx::Color::clear());
    timeLabel_->setUserInteractionEnabled(false);
    timeLabel_->setTextColor(kTimeColor);
    timeLabel_->setHighlightedTextColor(gfx::Color::white());
    timeLabel_->setAutoresizingMask(kFlexibleWidthAndBottom);
    timeLabel_->setFont(gfx::Font::systemFont(11));

    textLabel_ = std::make_shared<UIFastLabel>(ui::Rect{6, 34, w - 6, 10});

    attachView_ = std::make_shared<ChatAttachView>(ui::Rect{6, 0, w - 6, 100});
    attachView_->setAutoresizingMask(kFlexibleWidthAndBottom);

    addSubview(sideBar_);
    addSubview(avatarImage_);
    addSubview(nameLabel_);
    addSubview(timeLabel_);
    addSubview(textLabel_);
    addSubview(attachView_);
}

std::shared_ptr<MessageView> MessageView::create(const ui::Rect& frame) {
    std::shared_ptr<MessageView> view(new MessageView(frame));
    view->setUp();
    std::weak_ptr<MessageView> weak = view;
    view->avatarImage_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tap();
    }));
    view->textLabel_->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(view));
    return view;
}

void MessageView::tap() {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->showUser(avatarImage_->tag());
}

void MessageView::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->processLink(link);
}

void MessageView::setHighlightedTable(bool highlighted) {
    textLabel_->setHighlightedTable(highlighted);
    timeLabel_->setHighlighted(highlighted);
    nameLabel_->setHighlighted(highlighted);
    attachView_->setHighlighted(highlighted);
}
