// Sending from the conversation screen against the simulator, wired as the program wires it:
// new photos uploaded one after the other before the send that names them, a refused upload
// and the Send that starts again from the first, a failed message sent again from its menu, and
// an echo deleted before the service took it.
#include <gtest/gtest.h>

#include <algorithm>

#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatViewController.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kRecipient = 2;

class ComposerSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((data.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        sim_->control("clear");
        APIStorage::sharedStorage()->addUser(
            TamorUser::initWithDictionary({{"uid", kRecipient}, {"first_name", "Brisa"}, {"online", 1}}));
        core::NotificationCenter::defaultCenter().addObserver(this, kPhotoMessageUploadingProgressChanged,
                                                              [this](const core::Notification& n) {
                                                                  if (screen) progress.push_back(screen->UploadingProgress->progress());
                                                                  (void)n;
                                                              });
        auto dialog = std::make_shared<TamorMessage>();
        dialog->uid = kRecipient;
        APIStorage::sharedStorage()->saveChatDataForUidWithMessageAndAttachments(kRecipient, std::nullopt, core::Json());
        screen = ChatViewController::initWithChat(dialog);
        screen->view()->setFrame({0, 0, 320, 416});
        screen->viewWillAppear(false);
        screen->view()->layoutIfNeeded();
        // The history settles first, so that no page of it lands in the middle of a test.
        ASSERT_TRUE(loop().runUntil([&] { return !screen->loading; }, 10));
    }
    void TearDown() override {
        // Sends still under way answer here, not in the next suite's engine.
        loop().runUntil([] { return MessagesController::sharedController()->pendingMessages.empty(); }, 10);
        core::NotificationCenter::defaultCenter().removeObserver(this);
        for (auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndexAnimated(0, false);
        for (auto& s : ui::ActionSheet::visibleActionSheets()) s->dismissWithClickedButtonIndexAnimated(s->cancelButtonIndex(), false);
        if (screen) {
            screen->attachments.clear();
            screen->MessageField->setText("");
            screen->forceClose();
        }
        screen.reset();
        MessagesController::sharedController()->cleanUp();
        ui::Application::sharedApplication().resetForTesting();
        enginetest::forgetSession(*sim_);
    }
    static core::RunLoop& loop() { return core::RunLoop::main(); }

    void pickPhoto(double hue) {
        gfx::Context c({64, 48});
        c.setFillColor(gfx::Color{hue, 0.4, 1 - hue, 1});
        c.fillRect({0, 0, 64, 48});
        ui::ImagePickerMediaInfo info;
        info.mediaType = ui::kMediaTypeImage;
        info.originalImage = c.makeImage();
        ui::ImagePickerController picker;
        screen->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    }
    static std::shared_ptr<TamorAudio> demoAudio() {
        auto a = std::make_shared<TamorAudio>();
        a->owner_id = 9;
        a->aid = 789003;
        a->artist = "Harbour";
        a->title = "Quiet Harbour";
        return a;
    }
    static std::shared_ptr<TamorDocument> demoDoc() {
        auto d = std::make_shared<TamorDocument>();
        d->owner_id = 32;
        d->did = 445002;
        d->title = "Trip itinerary.docx";
        return d;
    }
    // What the simulator took, in order: uploads by file name and method calls by name.
    static std::vector<Json> received(const std::string& kind, const std::string& name) {
        std::vector<Json> out;
        const Json all = sim_->control("received");
        for (const Json& call : all["calls"])
            if (call.value("kind", "") == kind && call.value("name", "") == name) out.push_back(call);
        return out;
    }
    static std::vector<std::string> uploadedFiles() {
        std::vector<std::string> files;
        for (const Json& call : received("upload", "photo"))
            if (call["params"].contains("photo")) files.push_back(call["params"]["photo"].value("filename", ""));
        return files;
    }
    std::vector<std::string> newPhotoFiles() const {
        std::vector<std::string> files;
        for (const auto& a : screen->attachments)
            if (a->type == TamorAttachmentObjectType::NewPhoto) files.push_back(a->path.toString() + "_full.jpg");
        return files;
    }

    testsupport::TempDir data;
    std::shared_ptr<ChatViewController> screen;
    std::vector<double> progress;
};

TEST_F(ComposerSim, UploadsGoInListOrderAndTheSendNamesThemBeforeTheRest) {
    auto forwarded = TamorMessage::initWithDictionary({{"mid", 100}, {"uid", 31}, {"from_id", 31}, {"date", 1699992989}, {"body", "f"}});
    screen->didSelectAudio(demoAudio());
    pickPhoto(0.1);
    screen->didSelectDoc(demoDoc());
    pickPhoto(0.8);
    screen->placeDidSelectedLon(59.9386, 30.3141);
    screen->attachMessages({forwarded});
    ASSERT_EQ(screen->attachments.size(), 6u);
    const auto photos = newPhotoFiles();
    screen->MessageField->setText("  the  plan \n\n\n\nattached  ");

    screen->SendButtonPressed();
    EXPECT_TRUE(screen->sending);
    EXPECT_DOUBLE_EQ(screen->UploadingView->alpha(), 1);
    EXPECT_FALSE(screen->SendButton->isEnabled());
    EXPECT_FALSE(screen->MessageField->isUserInteractionEnabled());

    ASSERT_TRUE(loop().runUntil([&] { return !screen->sending; }, 20));
    EXPECT_EQ(uploadedFiles(), photos);
    ASSERT_TRUE(loop().runUntil([&] { return !received("method", "messages.send").empty(); }, 10));
    const auto sends = received("method", "messages.send");
    ASSERT_EQ(sends.size(), 1u);
    const Json& params = sends[0]["params"];
    const std::string attach = params.value("attachment", "");
    std::vector<std::string> refs;
    for (std::size_t at = 0; at <= attach.size();) {
        const auto comma = std::min(attach.find(',', at), attach.size());
        refs.push_back(attach.substr(at, comma - at));
        at = comma + 1;
    }
    ASSERT_EQ(refs.size(), 4u) << attach;
    EXPECT_EQ(refs[0].rfind("photo1_", 0), 0u);
    EXPECT_EQ(refs[1].rfind("photo1_", 0), 0u);
    EXPECT_LT(std::stoll(refs[0].substr(7)), std::stoll(refs[1].substr(7)));  // saved in upload order
    EXPECT_EQ(refs[2], "audio9_789003");
    EXPECT_EQ(refs[3], "doc32_445002");
    EXPECT_EQ(params.value("forward_messages", ""), "100");
    EXPECT_EQ(params.value("message", ""), "the plan \n\nattached");
    EXPECT_TRUE(params.contains("lat") && params.contains("long"));
    // Progress rose through the chain and the panel faded.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(screen->UploadingView->alpha(), 0);
    EXPECT_TRUE(screen->attachments.empty());
    // The echo stood at the bottom from the start and becomes the sent message.
    auto echo = screen->messageAtIndexPath({2, 0});
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->attachString.toString(), attach);
    ASSERT_TRUE(loop().runUntil([&] { return !echo->mid.empty(); }, 10));
    EXPECT_GT(echo->mid.toInt64(), 0);
    EXPECT_FALSE(echo->isSending);
    // The new photos' local files are gone.
    for (const auto& f : photos) EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(core::Paths::documents()) / f));
}

TEST_F(ComposerSim, ARefusedSecondUploadLetsTheNextSendStartFromTheFirst) {
    pickPhoto(0.2);
    pickPhoto(0.6);
    const auto photos = newPhotoFiles();
    sim_->control("fail", {{"kind", "http"}, {"method", "upload.photo"}, {"after", 1}, {"status", 500}});
    screen->SendButtonPressed();
    ASSERT_TRUE(loop().runUntil([&] { return !screen->sending; }, 20));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), core::Strings::localized("SendMessageError"));
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_EQ(screen->attachments.size(), 2u);
    EXPECT_TRUE(received("method", "messages.send").empty());
    EXPECT_TRUE(screen->SendButton->isEnabled());

    sim_->control("clear");
    screen->SendButtonPressed();
    ASSERT_TRUE(loop().runUntil([&] { return !screen->sending; }, 20));
    EXPECT_EQ(uploadedFiles(), photos);
    EXPECT_TRUE(loop().runUntil([&] { return received("method", "messages.send").size() == 1; }, 10));
}

TEST_F(ComposerSim, AFailedMessageIsSentAgainFromItsMenu) {
    sim_->control("fail", {{"kind", "http"}, {"method", "messages.send"}, {"json", true}, {"status", 500}});
    screen->MessageField->setText("second try");
    screen->SendButtonPressed();
    auto echo = screen->messageAtIndexPath({2, 0});
    ASSERT_TRUE(echo);
    ASSERT_TRUE(loop().runUntil([&] { return echo->sendState == TamorMessage::kSendStateFailed; }, 10));
    EXPECT_LT(echo->mid.toInt64(), 0);

    auto cell = ChatViewCell::create(true);
    screen->failButtonPressedInCell(echo, *cell);
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // It says why: the service's failure, in the sheet's title.
    std::string because = core::Strings::localized("SendErrorBecause");
    because.erase(because.find("%@"));
    EXPECT_EQ(sheets[0]->title().rfind(because, 0), 0u) << sheets[0]->title();
    EXPECT_GT(sheets[0]->title().size(), because.size());
    EXPECT_EQ(sheets[0]->title().substr(because.size()), MessagesController::sharedController()->sendFailureOf(echo));
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), core::Strings::localized("TryAgain"));
    sheets[0]->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_TRUE(echo->isSending);
    // Its fail button stays until the service has taken the message.
    EXPECT_EQ(echo->sendState, TamorMessage::kSendStateFailed);
    ASSERT_TRUE(loop().runUntil([&] { return echo->mid.toInt64() > 0; }, 10));
    EXPECT_NE(echo->sendState, TamorMessage::kSendStateFailed);
    EXPECT_EQ(screen->messageAtIndexPath({2, 0}), echo);
    const auto sends = received("method", "messages.send");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[1]["params"].value("message", ""), "second try");
}

TEST_F(ComposerSim, ADeletedPendingEchoNeverReachesTheService) {
    // The service asks for a captcha: the send waits for an answer that is never given.
    sim_->control("fail", {{"kind", "captcha"}, {"method", "messages.send"}});
    screen->MessageField->setText("on second thought");
    screen->SendButtonPressed();
    auto echo = screen->messageAtIndexPath({2, 0});
    ASSERT_TRUE(echo);
    ASSERT_TRUE(loop().runUntil([&] { return TamorAPIController::Instance()->captchaRequest != nullptr; }, 10));
    screen->ChatTable->setEditing(true);
    screen->selectedMessages = {echo};
    screen->DeleteEditButtonPressed();
    EXPECT_FALSE(screen->indexPathOfMessage(echo));
    EXPECT_TRUE(MessagesController::sharedController()->pendingMessages.empty());
    EXPECT_EQ(TamorAPIController::Instance()->captchaRequest, nullptr);
    // Even an answered captcha has nothing left to send.
    TamorAPIController::Instance()->captchaDoneWithText("1234");
    loop().runUntil([] { return false; }, 0.5);
    for (const Json& call : received("method", "messages.send")) EXPECT_NE(call.value("error_code", 0), 0) << call.dump();
    EXPECT_TRUE(echo->mid.empty());
}

}  // namespace
