// The poll of a commented post: its current state from the service, the block that shows it
// (vote buttons before the member has voted, bars and percentages after) and the vote.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SDK/methods/PollsMethods.h"
#include "SDK/model/TamorAnswer.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorLikes.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/Device.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kBlockX = 9;

std::shared_ptr<ui::Label> answerLabel(const ui::Rect& frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setNumberOfLines(1);
    label->setFont(gfx::Font("Helvetica", 15));
    label->setTextColor(gfx::Color::black());
    label->setBackgroundColor(gfx::Color::clear());
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    return label;
}

std::shared_ptr<ui::ImageView> bar(const ui::Rect& frame, const char* image) {
    auto view = std::make_shared<ui::ImageView>(frame);
    view->setImage(gfx::Image::named(image).stretchable(3, 2));
    view->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    return view;
}

}  // namespace

void CommentsViewController::pollInfoDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<polls_getById_req>();
    if (!request || !poll) return;
    if (request->poll_id.asInt64() != poll->poll_id.toInt64() || request->owner_id.asInt64() != poll->owner_id.toInt64())
        return;
    if (auto answer = request->responseAs<polls_getById_res>(); answer && answer->poll) {
        // The owner the poll was asked for stays, so that later answers still match it.
        if (answer->poll->owner_id.empty()) answer->poll->owner_id = poll->owner_id;
        poll = answer->poll;
    }
    generatePollView();
    if (comments.empty() || !table || !currentPost_ || !pollView) return;
    // The header grows by the block: keep the comments on screen where they were.
    double rowHeight = std::ceil(isPortrait() ? currentPost_->heightPortraitView : currentPost_->heightLandscapeView);
    if (!currentPost_->likes || currentPost_->likes->count.toInt64() == 0) rowHeight -= 21;
    rowHeight -= currentPost_->attachments && currentPost_->attachments->size() == 1 ? 39 : 34;
    ui::Point offset = table->contentOffset();
    if (rowHeight < offset.y) {
        offset.y += pollView->frame().size.height + 8;
        table->setContentOffset(offset);
    }
}

void CommentsViewController::generatePollView() {
    if (!poll || !poll->answers || poll->answers->empty()) return;
    if (pollView) pollView->removeFromSuperview();
    pollView.reset();

    const auto& answers = *poll->answers;
    const double count = static_cast<double>(answers.size());
    const double width = core::Device::isTablet() ? 462 : 302;
    const std::string question = poll->question.toString();
    gfx::TextLayout layout(gfx::AttributedString(question, gfx::Font("Helvetica-Bold", 15)), width);
    const double q = std::ceil(layout.suggestedSize(9999).height);

    auto block = std::make_shared<ui::View>();
    auto questionLabel = std::make_shared<ui::Label>(ui::Rect{0, 0, width, q});
    questionLabel->setText(question);
    questionLabel->setFont(gfx::Font("Helvetica-Bold", 15));
    questionLabel->setBackgroundColor(gfx::Color::clear());
    questionLabel->setNumberOfLines(0);
    questionLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    questionLabel->setTextColor(gfx::Color::black());
    questionLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
    block->addSubview(questionLabel);

    double y = q + 4;
    if (poll->answer_id.toInt64() != 0) {
        block->setFrame(ui::Rect{kBlockX, 0, width, q + 30 * count});
        std::int64_t most = 0;
        for (const auto& a : answers) most = std::max(most, a ? a->votes.toInt64() : 0);
        const double track = width - 88;
        const double total = poll->votes.toDouble();
        for (const auto& a : answers) {
            const std::int64_t votes = a ? a->votes.toInt64() : 0;
            block->addSubview(answerLabel(ui::Rect{0, y, track - 4, 18}, a ? a->text.toString() : std::string()));
            block->addSubview(bar(ui::Rect{0, y + 20, track, 5}, "AudioSlider2"));
            // Bars are relative to the leading answer; no votes anywhere leaves every bar empty.
            auto fill = bar(ui::Rect{0, y + 20, most > 0 ? track * static_cast<double>(votes) / static_cast<double>(most) : 0, 5},
                            "AudioSlider1");
            fill->setHidden(votes == 0);
            block->addSubview(fill);
            char text[64];
            std::snprintf(text, sizeof text, "%lld (%.1f%%)", static_cast<long long>(votes),
                          total > 0 ? static_cast<double>(votes) / total * 100 : 0.0);
            auto countLabel = answerLabel(ui::Rect{track + 8, y + 12, 80, 18}, text);
            countLabel->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
            block->addSubview(countLabel);
            y += 30;
        }
    } else {
        block->setFrame(ui::Rect{kBlockX, 0, width, q + 26 * count - 2});
        std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
        for (size_t i = 0; i < answers.size(); ++i) {
            auto button = std::make_shared<ui::Button>();
            button->setFrame(ui::Rect{0, y, 20, 20});
            button->setBackgroundImageForState(gfx::Image::named("Poll"), ui::ControlStateNormal);
            button->setTag(static_cast<int>(i));
            button->addTargetActionForControlEvents(
                [weak, i](ui::Control&, ui::ControlEvents) {
                    if (auto screen = weak.lock()) screen->voteForAnswerAtIndex(i);
                },
                ui::ControlEventTouchUpInside);
            block->addSubview(button);
            block->addSubview(
                answerLabel(ui::Rect{24, y, width - 28, 18}, answers[i] ? answers[i]->text.toString() : std::string()));
            y += 26;
        }
    }
    pollView = block;
    reloadTable();
}

void CommentsViewController::voteForAnswerAtIndex(size_t index) {
    if (!poll || !poll->answers || index >= poll->answers->size() || poll->answer_id.toInt64() != 0) return;
    const auto& answer = (*poll->answers)[index];
    if (!answer) return;
    // Shown at once; the service hears of it afterwards and a refused vote is not undone.
    answer->votes = answer->votes.toInt64() + 1;
    poll->votes = poll->votes.toInt64() + 1;
    poll->answer_id = answer->id;
    CommentsServices::shared()->addPollAnswerWithIdAndOwnerIdAndAnswerId(poll->poll_id, poll->owner_id, answer->id);
    generatePollView();
}
