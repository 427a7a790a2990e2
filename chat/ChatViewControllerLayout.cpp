// The conversation screen's views, header items, frames for each device, orientation and
// state, and rotation.
#include <cmath>
#include <numbers>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatFrames.h"
#include "chat/ChatPalette.h"
#include "chat/ChatViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/PeopleScreens.h"
#include "shell/iPadMainViewController.h"
#include "views/AttachmentEngine.h"
#include "views/PullToRefreshView.h"
#include "views/TamorImageLoader.h"
#include "views/UIButtonCustom.h"

namespace {

// The list is drawn upside down and each cell turned back, by an exact half turn: a turn only
// close to it is not axis-aligned, so the table could not size its turned cells to their rows.
constexpr double kUpsideDown = std::numbers::pi;
constexpr double kAddFriendButtonWidth = 36;

template <class T>
std::shared_ptr<T> addView(const std::shared_ptr<ui::View>& parent, const ui::Rect& frame) {
    auto v = std::make_shared<T>();
    v->setFrame(frame);
    parent->addSubview(v);
    return v;
}

ui::Size textSize(const std::string& text, const gfx::Font& font) {
    ui::Label label;
    label.setFont(font);
    label.setText(text);
    return label.sizeThatFits({1000, 100});
}

}  // namespace

// The screen's views, made in code in place of an interface file; every frame that depends
// on the orientation is set by the relayout.
void ChatViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 416});
    root->setBackgroundColor(chat_palette::kTableBackground);
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setView(root);

    ChatTable = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 375});
    ChatTable->setBackgroundColor(chat_palette::kTableBackground);
    ChatTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ChatTable->setAllowsMultipleSelectionDuringEditing(true);
    ChatTable->setAllowsSelectionDuringEditing(true);
    root->addSubview(ChatTable);

    AttachView = addView<ui::View>(root, {0, 411, 320, 221});
    AttachBackground = addView<ui::ImageView>(AttachView, {0, 0, 320, 221});
    AttachBackground->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    AttachScroll = addView<ui::ScrollView>(AttachView, {0, 10, 320, 211});
    AttachScroll->setAutoresizingMask(ui::AutoresizingFlexibleWidth);

    DownView = addView<ui::View>(root, {0, 366, 320, 50});
    DownView->setBackgroundColor(gfx::Color::rgb255(240, 242, 245));
    DownView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    AttachButton = addView<ui::Button>(DownView, {6, 11, 28, 28});
    AttachButtonArrow = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 28, 28});
    AttachButton->setBackgroundColor(gfx::Color::rgb255(200, 208, 218));
    AttachButton->setCornerRadius(14);
    AttachButton->setTitleForState("+", ui::ControlStateNormal);
    AttachArrow = addView<ui::ImageView>(DownView, {12, -6, 16, 8});
    MessageBackground = addView<ui::ImageView>(DownView, {42, 16, 205, 29});
    MessageBackground->setBackgroundColor(gfx::Color::white());
    MessageBackground->setCornerRadius(14);
    ClippingView = addView<ui::View>(DownView, {39, 17, 210, 26});
    ClippingView->setClipsToBounds(true);
    MessageField = ChatInput::create({0, -4, 210, 34});
    ClippingView->addSubview(MessageField);
    SendButton = addView<ui::Button>(DownView, {256, 11, 58, 30});
    SendButton->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    SendButton->setBackgroundColor(chat_palette::kSent);
    SendButton->setCornerRadius(6);

    UploadingView = addView<ui::View>(DownView, {0, 0, 320, 50});
    UploadingView->setBackgroundColor(gfx::Color::rgb255(240, 242, 245));
    UploadingView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    UploadingView->setHidden(true);
    UploadingLabel = addView<ui::Label>(UploadingView, {10, 4, 300, 18});
    UploadingProgress = addView<ui::ProgressView>(UploadingView, {10, 28, 300, 9});

    // The selection bar stands over the composer and shows in its place (by alpha).
    EditButtonsView = addView<ui::View>(root, {0, 366, 320, 50});
    EditButtonsView->setBackgroundColor(gfx::Color::rgb255(240, 242, 245));
    EditButtonsView->setAlpha(0);
    DoneEditButton = addView<ui::Button>(EditButtonsView, {6, 8, 70, 34});
    ForwardEditButton = addView<ui::Button>(EditButtonsView, {82, 8, 113, 34});
    DeleteEditButton = addView<ui::Button>(EditButtonsView, {201, 8, 113, 34});
    const struct {
        ui::Button* button;
        gfx::Color colour;
    } bar[] = {{DoneEditButton.get(), gfx::Color::rgb255(128, 140, 156)},
               {ForwardEditButton.get(), chat_palette::kSent},
               {DeleteEditButton.get(), chat_palette::kFailed}};
    for (const auto& b : bar) {
        b.button->setBackgroundColor(b.colour);
        b.button->setCornerRadius(6);
        b.button->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
        b.button->setTitleColorForState(gfx::Color::white(0.5), ui::ControlStateDisabled);
        b.button->titleLabel().setFont(gfx::Font("Helvetica-Bold", 14));
    }
    BackButton = std::make_shared<ui::Button>();
}

void ChatViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    const bool animations = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    currentHeight = 34;
    for (ui::View* v : std::initializer_list<ui::View*>{SendButton.get(), BackButton.get(), MessageField.get(),
                                                        ChatTable.get(), AttachButton.get(), DoneEditButton.get(),
                                                        ForwardEditButton.get(), DeleteEditButton.get()})
        v->setExclusiveTouch(true);
    AttachButton->addSubview(AttachButtonArrow);
    AttachButtonArrow->setFrame({0, 0, 28, 28});
    SendButton->setEnabled(false);
    SendButton->setTitleForState(core::Strings::localized("Send"), ui::ControlStateNormal);
    BackButton->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    MessageField->setPlaceholder(core::Strings::localized("Write a message"));
    DoneEditButton->setTitleForState(core::Strings::localized("Cancel"), ui::ControlStateNormal);
    updateSizeForTitle(*DoneEditButton, false);
    ChatTable->setTransform(ui::AffineTransform::rotation(kUpsideDown));
    UploadingLabel->setText(core::Strings::localized("UploadingAttachments"));
    MessageField->setFont(gfx::Font("Helvetica", 15));
    updateSizeForTitle(*BackButton, true);
    {
        std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
        MessageField->onHeightChange = [weak](double h) {
            if (auto self = weak.lock()) self->messageFieldWillChangeHeight(h);
        };
        MessageField->onTextChange = [weak] {
            if (auto self = weak.lock()) self->messageFieldDidChange();
        };
        MessageField->onShouldChange = [weak](const std::string& replacement) {
            auto self = weak.lock();
            return !self || self->messageFieldShouldChange(replacement);
        };
        auto action = [&](const std::shared_ptr<ui::Button>& button, void (ChatViewController::*handler)()) {
            button->addTargetActionForControlEvents(
                [weak, handler](ui::Control&, ui::ControlEvents) {
                    if (auto self = weak.lock()) ((*self).*handler)();
                },
                ui::ControlEventTouchUpInside);
        };
        action(BackButton, &ChatViewController::BackButtonPressed);
        action(SendButton, &ChatViewController::SendButtonPressed);
        action(DoneEditButton, &ChatViewController::DoneEditButtonPressed);
        action(ForwardEditButton, &ChatViewController::ForwardEditButtonPressed);
        action(DeleteEditButton, &ChatViewController::DeleteEditButtonPressed);
        AttachButton->addTargetActionForControlEvents(
            [weak](ui::Control&, ui::ControlEvents) {
                if (auto self = weak.lock()) self->AttachButtonPressed(self->AttachButton.get());
            },
            ui::ControlEventTouchUpInside);
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    }
    AttachArrow->setAlpha(0);
    AttachView->setFrame({0, 411, view()->frame().width(), 221});
    if (isMultiChat())
        updateGroupBarButtonForOrientation(ui::Application::sharedApplication().statusBarOrientation());
    else
        buildAvatarItem();
    if (onlineLabel) onlineLabel->setHidden(!(currentUser && currentUser->online.toInt() == 1));
    ChatTable->setBounces(true);
    // Short histories can be pulled too.
    ChatTable->setAlwaysBounceVertical(true);
    pullToRefreshView = PullToRefreshView::initWithType(0);
    pullToRefreshView->setTransform(ui::AffineTransform::rotation(kUpsideDown));
    pullToRefreshView->setFrame({0, -60, view()->frame().width(), 60});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    ChatTable->addSubview(pullToRefreshView);
    auto self = std::static_pointer_cast<ChatViewController>(shared_from_this());
    ChatTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    ChatTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    ChatTable->reloadData();
    panGesture = ChatTable->panGestureRecognizer();
    {
        // A tap on the history puts the keyboard or the panel away; the rows still get it.
        std::weak_ptr<ChatViewController> weak = self;
        auto tapper = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->tap();
        });
        tapper->setCancelsTouchesInView(false);
        tapper->setDelaysTouchesBegan(false);
        tapper->setDelaysTouchesEnded(false);
        ChatTable->addGestureRecognizer(tapper);
    }
    if (!loadedMessage.empty()) {
        MessageField->setText(loadedMessage);
        loadedMessage.clear();
    }
    UploadingView->setHidden(false);
    UploadingView->setAlpha(0);
    updateInterfaceForOrientationFromTextChange(ui::Application::sharedApplication().statusBarOrientation(), 0);
    // Attachments restored from a draft get their tiles with the first layout.
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());
    updateChatViewAnimated(false);
    ui::View::setAnimationsEnabled(animations);
}

void ChatViewController::buildAvatarItem() {
    const gfx::Font font = BackButton->titleLabel().font();
    double d = 0;
    if (currentUser && currentUser->uid.toInt64() >= 1) {
        ui::Size s = textSize(core::Strings::localized("Online"), font);
        onlineLabel = std::make_shared<ui::Label>(ui::Rect{0, std::ceil((30 - s.height) * 0.5), s.width, s.height});
        onlineLabel->setFont(font);
        onlineLabel->setBackgroundColor(gfx::Color::clear());
        onlineLabel->setTextColor(chat_palette::kOnlineText);
        onlineLabel->setTextAlignment(ui::TextAlignment::Center);
        onlineLabel->setText(core::Strings::localized("Online"));
        d = s.width + 6;
    }
    auto container = std::make_shared<ui::View>(ui::Rect{0, 0, d + 29, 30});
    if (currentUser && currentUser->uid.toInt64() >= 1) {
        addFriendButton = std::make_shared<ui::Button>();
        addFriendButton->setFrame({0, 0, kAddFriendButtonWidth, 30});
        gfx::Image background = chat_palette::named("Header_Button");
        if (!background.isNull())
            addFriendButton->setBackgroundImageForState(background.stretchable(8, 15), ui::ControlStateNormal);
        auto icon = std::make_shared<ui::ImageView>(ui::Rect{(kAddFriendButtonWidth - 25) * 0.5, 7, 25, 16});
        icon->setImage(chat_palette::named("Header_MultiChat"));
        icon->setUserInteractionEnabled(false);
        addFriendButton->addSubview(icon);
        std::weak_ptr<ChatViewController> me = std::static_pointer_cast<ChatViewController>(shared_from_this());
        addFriendButton->addTargetActionForControlEvents(
            [me](ui::Control&, ui::ControlEvents) {
                if (auto self = me.lock()) self->AddFriendButtonPressed();
            },
            ui::ControlEventTouchUpInside);
        container->addSubview(addFriendButton);
        const double shift = kAddFriendButtonWidth + 6;
        if (onlineLabel) {
            ui::Rect f = onlineLabel->frame();
            onlineLabel->setFrame({f.x() + shift, f.y(), f.width(), f.height()});
        }
        d += shift;
        container->setFrame({0, 0, d + 29, 30});
    }
    if (onlineLabel) container->addSubview(onlineLabel);
    avatarView = std::make_shared<ui::ImageView>(ui::Rect{d + 1, 1, 28, 28});
    avatarView->setCornerRadius(6);
    container->addSubview(avatarView);
    frameImage = std::make_shared<ui::ImageView>(ui::Rect{d, 0, 29, 30});
    frameImage->setImage(chat_palette::named("Header_Avatar"));
    frameImage->setUserInteractionEnabled(false);
    container->addSubview(frameImage);
    showChatFace(avatarView, currentUser, "6", "AvatarLoading_4");
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    avatarView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapAvatar();
    }));
    avatarView->setUserInteractionEnabled(true);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(container), false);
}

void ChatViewController::tapAvatar() {
    if (!currentUser || currentUser->uid.toInt64() <= 0) return;
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(avatarView);
    engine->showUser(currentUser->uid.toInt64());
}

void ChatViewController::openMembers() {
    auto screens = PeopleScreens::shared();
    if (!screens || !currentChat_) return;
    auto members = screens->chatMembersScreen(currentChat_);
    if (!members) return;
    if (core::Device::isTablet()) {
        iPadMainViewController::pushViewControllerFromController(members, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    }
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(members, true);
}

void ChatViewController::updateGroupBarButtonForOrientation(core::Orientation o) {
    const double h = (!core::Device::isTablet() && core::isLandscape(o)) ? 24 : 30;
    if (!currentChat_ || currentChat_->users_count.empty()) {
        groupBarItemView.reset();
        setRightBarButtonItemAnimated(nullptr, false);
        return;
    }
    const gfx::Font font = BackButton->titleLabel().font();
    const std::string count = std::to_string(currentChat_->users_count.toInt64());
    ui::Size s = textSize(count, font);
    auto label = std::make_shared<ui::Label>(ui::Rect{6, (h - s.height) * 0.5, s.width, s.height});
    label->setFont(font);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(count);
    groupBarItemView = std::make_shared<ui::Button>();
    groupBarItemView->setFrame({0, 0, s.width + 41, h});
    gfx::Image background = chat_palette::named("Header_Button");
    if (!background.isNull()) groupBarItemView->setBackgroundImageForState(background.stretchable(8, 15), ui::ControlStateNormal);
    else {
        groupBarItemView->setBackgroundColor(chat_palette::kSent);
        groupBarItemView->setCornerRadius(5);
    }
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{s.width + 10, (h - 16) * 0.5, 25, 16});
    icon->setImage(chat_palette::named("Header_MultiChat"));
    groupBarItemView->addSubview(icon);
    groupBarItemView->addSubview(label);
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    groupBarItemView->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->openMembers();
        },
        ui::ControlEventTouchUpInside);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(groupBarItemView), false);
}

void ChatViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    const bool tablet = core::Device::isTablet();
    const bool landscape = core::isLandscape(o);
    const double B = ui::Screen::mainScreen().bounds().height();
    ui::EdgeInsets indicator = ChatTable->scrollIndicatorInsets();
    indicator.right = tablet ? 472 : landscape ? B - 8 : 312;
    ChatTable->setScrollIndicatorInsets(indicator);
    ui::View::animateWithDurationAnimations(duration, [&] {
        double x = 0;
        if (currentUser && currentUser->uid.toInt64() > 0)
            x = textSize(core::Strings::localized("Online"), BackButton->titleLabel().font()).width + 6;
        if (addFriendButton) {
            x += kAddFriendButtonWidth + 6;
            ui::Rect f = addFriendButton->frame();
            addFriendButton->setFrame({f.x(), f.y(), f.width(), tablet || !landscape ? 30.0 : 24.0});
        }
        updateInterfaceForOrientationFromTextChange(o, 0);
        if (tablet || !landscape) {
            if (isMultiChat())
                updateGroupBarButtonForOrientation(o);
            else if (frameImage) {
                frameImage->setFrame({x, 0, 29, 30});
                avatarView->setFrame({x + 1, 1, 27, 28});
            }
            ui::Rect f = BackButton->frame();
            BackButton->setFrame({f.x(), f.y(), f.width(), 30});
            AttachBackground->setImage(chat_palette::named("AttachBackground"));
        } else {
            if (isMultiChat())
                updateGroupBarButtonForOrientation(o);
            else if (frameImage) {
                frameImage->setFrame({x + 3, 3, 23, 24});
                avatarView->setFrame({x + 4, 4, 21, 22});
            }
            ui::Rect f = BackButton->frame();
            BackButton->setFrame({f.x(), f.y(), f.width(), 24});
            AttachBackground->setImage(chat_palette::named("AttachBackground_land"));
        }
    });
}

void ChatViewController::updateInterfaceForOrientationFromTextChange(core::Orientation o, int mode) {
    if (!isViewLoaded()) return;
    const bool animations = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    const bool tablet = core::Device::isTablet();
    const bool landscape = core::isLandscape(o);
    ui::Screen& screen = ui::Screen::mainScreen();
    const double B = screen.bounds().height();
    if (mode == 0 || mode == 2) {
        // Measure the input at the width it is about to have.
        ui::Rect remembered = ClippingView->frame();
        ClippingView->setFrame({39, 17, chatInputWidth(tablet, landscape, B), currentHeight - 8});
        MessageField->setFrame({0, -4, ClippingView->bounds().width(), currentHeight});
        MessageField->layoutIfNeeded();
        if (mode == 0) {
            const double measured = MessageField->measuredHeight();
            if (measured != currentHeight) currentHeight = measured;
        }
        ClippingView->setFrame(remembered);
    }
    ChatTable->setTransform(ui::AffineTransform::identity());
    ui::View::setAnimationsEnabled(animations);

    ChatFramesInput in;
    in.tablet = tablet;
    in.landscape = landscape;
    in.panelOpen = isAttachMenuShowed;
    in.keyboardUp = isFieldEditing;
    in.inputHeight = currentHeight;
    in.view = view()->frame().size;
    in.screenLongSide = B;
    in.keyboardP = keyboardP;
    in.keyboardL = keyboardL;
    in.exSpace = tablet ? 0 : exSpace;
    ChatFrames f = chatFrames(in);
    AttachView->setFrame(f.attachView);
    DownView->setFrame(f.downView);
    ChatTable->setFrame(f.chatTable);
    EditButtonsView->setFrame({f.downView.x(), f.downView.y(), f.downView.width(), 50});
    {
        // Cancel at its title's width; forward and delete share the rest.
        const double done = DoneEditButton->frame().width();
        DoneEditButton->setFrame({6, 8, done, 34});
        const double share = (f.downView.width() - done - 24) / 2;
        ForwardEditButton->setFrame({done + 12, 8, share, 34});
        DeleteEditButton->setFrame({done + 18 + share, 8, share, 34});
    }
    ClippingView->setFrame(f.clippingView);
    MessageBackground->setFrame(f.messageBackground);
    SendButton->setFrame({f.downView.width() - 64, f.downView.height() - 39, 58, 30});
    MessageField->setFrame({0, -4, f.clippingView.width(), currentHeight});

    ui::View::setAnimationsEnabled(false);
    MessageField->layoutIfNeeded();
    if (ignoreKeyboard) MessageField->setText(MessageField->text());
    ChatTable->setTransform(ui::AffineTransform::rotation(kUpsideDown));
    ui::View::setAnimationsEnabled(animations);
}
