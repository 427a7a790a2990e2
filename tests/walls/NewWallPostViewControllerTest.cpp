// The post composer with the data layers' requests recorded and the upload answers posted
// here: the strip's geometry, the options each wall allows, the Send rule, what reaches the
// service for each kind of post, uploads one after another with their progress, a failed
// upload, cancelling, and the picked photos' files.
#include <gtest/gtest.h>

#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessageUploads.h"
#include "messaging/MessagesController.h"
#include "people/ContactsController.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"
#include "walls/NewWallPostViewController.h"

namespace {

using Type = TamorAttachmentObjectType;
constexpr std::int64_t kMe = 1;

TEST(WallComposerStrip, TilesCentreAShortRowAndGrowDownwards) {
    struct Case {
        int n;
        bool four;
        ui::Rect first, add;
        double contentHeight;
    };
    // A phone strip in portrait (3 columns) and a four-column one, 216 high: gaps 8 and 15.
    const Case cases[] = {
        {0, false, {115, 10, 90, 90}, {115, 10, 90, 90}, 216},   // only the add tile, centred
        {1, false, {62.5, 10, 90, 90}, {167.5, 10, 90, 90}, 216},  // a short row stays centred
        {2, false, {10, 10, 90, 90}, {220, 10, 90, 90}, 216},    // C - 1: the row is full
        {3, false, {10, 10, 90, 90}, {10, 108, 90, 90}, 216},    // the add tile starts row two
        {6, false, {10, 10, 90, 90}, {10, 206, 90, 90}, 306},    // three rows: the strip scrolls
        {3, true, {10, 10, 90, 90}, {379, 10, 90, 90}, 216},  // gaps cut to whole points
    };
    for (const Case& c : cases) {
        const auto g = NewWallPostViewController::stripGrid(c.n, {c.four ? 480.0 : 320.0, 216}, c.four);
        EXPECT_EQ(g.tile(0), c.first) << c.n;
        EXPECT_EQ(g.tile(c.n), c.add) << c.n;
        EXPECT_EQ(g.content.height, c.contentHeight) << c.n;
    }
}

TEST(WallComposerText, TrimmedAndRunsFolded) {
    EXPECT_EQ(NewWallPostViewController::postText("  a   b\n\n\n\nc \n "), "a b\n\nc");
    EXPECT_EQ(NewWallPostViewController::postText("a\n\nb"), "a\n\nb");
    EXPECT_EQ(NewWallPostViewController::postText(" \n\t "), "");
}

class WallComposer : public ::testing::Test {
protected:
    void SetUp() override {
        // Picked photos land in a folder of this test's own; the others' folder comes back after.
        dataBefore = core::Paths::dataDir();
        core::Paths::configure(data.str());
        std::filesystem::create_directories(core::Paths::documents());
        core::UserDefaults::setStandard(core::UserDefaults::open((data.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
        TamorAPIController::Instance()->user_id = kMe;
        auto record = [this](const std::shared_ptr<TamorRequest>& r) { sent.push_back(r); };
        MediaController::sharedController()->setRequestSender(record);
        MessagesController::sharedController()->setRequestSender(record);
        ContactsController::sharedController()->setRequestSender(
            [this](const std::shared_ptr<TamorRequest>& r, bool) { sent.push_back(r); });
    }
    void TearDown() override {
        for (auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndexAnimated(0, false);
        for (auto& s : ui::ActionSheet::visibleActionSheets())
            s->dismissWithClickedButtonIndexAnimated(s->cancelButtonIndex(), false);
        composer.reset();
        nav.reset();
        root.reset();
        window.reset();
        MediaController::sharedController()->cancelWallUpload();
        MediaController::sharedController()->setRequestSender(nullptr);
        MessagesController::sharedController()->setRequestSender(nullptr);
        ContactsController::sharedController()->setRequestSender(nullptr);
        TamorAPIController::Instance()->user_id = 0;
        ui::Application::sharedApplication().resetForTesting();
        core::Paths::configure(dataBefore);
    }

    struct Told : NewWallPostViewControllerDelegate {
        std::vector<std::shared_ptr<TamorPost>> posts;
        int dismissed = 0;
        void postDidSended(const std::shared_ptr<TamorPost>& post) override { posts.push_back(post); }
        void wallPostWillDismiss() override { ++dismissed; }
    };

    // A fresh composer for a wall, presented as the openers present it, its view on screen.
    void open(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group = nullptr) {
        composer = NewWallPostViewController::init();
        composer->setOwnerUser(user);
        composer->setOwnerGroup(group);
        composer->delegate = told;
        present();
    }
    void present() {
        nav = ui::NavigationController::initWithRootViewController(composer);
        root = std::make_shared<ui::ViewController>();
        window = std::make_shared<ui::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->presentModalViewControllerAnimated(nav, false);
        composer->view();
        composer->viewWillAppear(false);
    }
    bool closed() {
        return core::RunLoop::main().runUntil([&] { return !root->presentedViewController(); }, 2);
    }
    static std::shared_ptr<TamorUser> member(std::int64_t uid) {
        return TamorUser::initWithDictionary({{"uid", uid}, {"first_name", "Ilse"}});
    }
    static std::shared_ptr<TamorGroup> group(const char* type, int admin) {
        return TamorGroup::initWithDictionary({{"gid", 77}, {"name", "Dune Walkers"}, {"type", type}, {"is_admin", admin}});
    }
    static std::shared_ptr<TamorAudio> track(std::int64_t aid) {
        auto a = std::make_shared<TamorAudio>();
        a->owner_id = kMe;
        a->aid = aid;
        a->artist = "Orla Venn";
        a->title = "Low Tide";
        return a;
    }
    // A picked photo, as the image picker hands it over.
    void pickPhoto() {
        ui::ImagePickerMediaInfo info;
        info.mediaType = ui::kMediaTypeImage;
        gfx::Context c({40, 30});
        c.setFillColor(gfx::Color::rgb255(200, 90, 40));
        c.fillRect({0, 0, 40, 30});
        info.originalImage = c.makeImage();
        auto picker = std::make_shared<ui::ImagePickerController>();
        composer->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
    }
    template <class R>
    std::vector<std::shared_ptr<R>> sentOf() const {
        std::vector<std::shared_ptr<R>> out;
        for (const auto& r : sent)
            if (auto t = std::dynamic_pointer_cast<R>(r)) out.push_back(t);
        return out;
    }
    core::Json wallPostParams() const {
        auto posts = sentOf<wall_post_req>();
        return posts.empty() ? core::Json() : posts.back()->serialize();
    }
    // The save answer of a wall photo upload, as the media layer announces it.
    static void photoUploaded(std::int64_t pid, const std::string& requester) {
        auto save = std::make_shared<photos_saveWallPhoto_req>();
        save->buildresponse({{"response", {{{"pid", pid}, {"owner_id", kMe}, {"src", "http://127.0.0.1/p.jpg"}}}}});
        core::NotificationCenter::defaultCenter().post(kPhotoWallDidFinishUploading, save->response,
                                                       {{message_uploads::kRequesterKey, requester}});
    }
    static void photoFailed(const std::string& requester) {
        core::NotificationCenter::defaultCenter().post(kPhotoWallDidFinishUploading, nullptr,
                                                       {{message_uploads::kRequesterKey, requester}});
    }
    static void videoUploaded(std::int64_t vid, const std::string& requester) {
        core::NotificationCenter::defaultCenter().postValue(kVideoDidUploaded, {{"owner", kMe}, {"vid", vid}},
                                                            {{message_uploads::kRequesterKey, requester}});
    }
    static void progress(double f, const std::string& requester) {
        core::NotificationCenter::defaultCenter().postValue(kPhotoWallUploadingProgressChanged, f,
                                                            {{message_uploads::kRequesterKey, requester}});
    }
    std::vector<std::string> pickedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(core::Paths::documents()))
            if (e.path().filename().string().find("_full.jpg") != std::string::npos ||
                e.path().filename().string().find("_preview.jpg") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }

    testsupport::TempDir data;
    std::string dataBefore;
    std::vector<std::shared_ptr<TamorRequest>> sent;
    std::shared_ptr<Told> told = std::make_shared<Told>();
    std::shared_ptr<NewWallPostViewController> composer;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
};

}  // namespace

TEST_F(WallComposer, OptionsFollowTheWallAndTheMembersRole) {
    struct Case {
        const char* name;
        std::shared_ptr<TamorUser> user;
        std::shared_ptr<TamorGroup> group;
        bool optionsEnabled;
        bool fromGroup;
    };
    const Case cases[] = {
        {"own wall", member(kMe), nullptr, true, false},
        {"another member", member(5), nullptr, false, false},
        {"public page", nullptr, group("page", 0), false, true},
        {"group not administered", nullptr, group("group", 0), false, false},
        {"administered group", nullptr, group("group", 1), true, false},
    };
    for (const Case& c : cases) {
        open(c.user, c.group);
        EXPECT_EQ(composer->SettingsButton->isEnabled(), c.optionsEnabled) << c.name;
        EXPECT_EQ(composer->postFromGroup, c.fromGroup) << c.name;
        EXPECT_FALSE(composer->SendButton->isEnabled()) << c.name;
        EXPECT_EQ(composer->AttachTable->numberOfRowsInSection(0), 2) << c.name;
        root->dismissModalViewControllerAnimated(false);
    }
}

TEST_F(WallComposer, SendNeedsTextOrAnAttachmentAndRemovalsRenumberTheTiles) {
    open(member(kMe));
    composer->MessageField->setText(" \n \n");
    composer->textViewDidChange(*composer->MessageField);
    EXPECT_FALSE(composer->SendButton->isEnabled());
    composer->MessageField->setText("");
    for (int aid : {1, 2, 3, 4}) composer->didSelectAudio(track(aid));
    EXPECT_TRUE(composer->SendButton->isEnabled());
    ASSERT_EQ(composer->AttachScroll->subviews().size(), 5u);
    auto deleteMark = [&](int tile) {
        for (const auto& v : composer->AttachScroll->subviews()[tile]->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) return b;
        return std::shared_ptr<ui::Button>();
    };
    // Two removals while the first tile still shrinks: both marked, the rest renumbered.
    composer->deleteButtonClick(*deleteMark(0));
    composer->deleteButtonClick(*deleteMark(2));
    ASSERT_EQ(composer->attachments.size(), 2u);
    EXPECT_EQ(composer->attachments[0]->attachString.toString(), "audio1_2");
    EXPECT_EQ(composer->attachments[1]->attachString.toString(), "audio1_4");
    std::vector<int> tags;
    for (const auto& tile : composer->AttachScroll->subviews())
        if (tile->tag() != NewWallPostViewController::kRemovingTag)
            for (const auto& v : tile->subviews())
                if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) tags.push_back(b->tag());
    EXPECT_EQ(tags, (std::vector<int>{0, 1, -1}));
    composer->deleteButtonClick(*deleteMark(1));
    composer->deleteButtonClick(*deleteMark(3));
    EXPECT_TRUE(composer->attachments.empty());
    EXPECT_FALSE(composer->SendButton->isEnabled());
}

TEST_F(WallComposer, ATextPostGoesOutAtOnceAndCloses) {
    open(member(kMe));
    composer->MessageField->setText("  Low tide   at\n\n\n\nsix  ");
    composer->textViewDidChange(*composer->MessageField);
    composer->SendButtonPressed();
    const core::Json p = wallPostParams();
    EXPECT_EQ(p.value("owner_id", core::Json()), kMe);
    EXPECT_EQ(p.value("message", ""), "Low tide at\n\nsix");
    EXPECT_FALSE(p.contains("attachment"));
    EXPECT_FALSE(p.contains("from_group"));
    EXPECT_FALSE(p.contains("lat"));
    EXPECT_EQ(p.value("friends_only", core::Json()), 0);
    EXPECT_EQ(p.value("signed", core::Json()), 0);
    ASSERT_EQ(told->posts.size(), 1u);
    EXPECT_EQ(told->posts[0]->from_id.toInt64(), kMe);
    EXPECT_TRUE(sentOf<photos_getWallUploadServer_req>().empty());
    EXPECT_TRUE(closed());
    EXPECT_EQ(told->dismissed, 1);
}

TEST_F(WallComposer, NewPhotosUploadOneAfterAnotherAndOnlyOwnAnswersCount) {
    open(member(kMe));
    auto video = std::make_shared<TamorVideo>();
    video->owner_id = kMe;
    video->vid = 5;
    video->image = "http://127.0.0.1/v.jpg";
    composer->didSelectVideo(video);
    pickPhoto();
    pickPhoto();
    composer->SendButtonPressed();
    EXPECT_TRUE(composer->sending);
    EXPECT_EQ(composer->UploadingProgress->progress(), 0);
    ASSERT_EQ(sentOf<photos_getWallUploadServer_req>().size(), 1u);
    const std::string mine = composer->guid();
    // Another screen's uploads finishing meanwhile are not ours.
    videoUploaded(99, "");
    photoUploaded(98, "someone-else");
    progress(0.9, "someone-else");
    EXPECT_EQ(composer->UploadingProgress->progress(), 0);
    progress(0.5, mine);
    EXPECT_FLOAT_EQ(composer->UploadingProgress->progress(), 0.25);
    photoUploaded(11, mine);
    EXPECT_FLOAT_EQ(composer->UploadingProgress->progress(), 0.5);
    ASSERT_EQ(sentOf<photos_getWallUploadServer_req>().size(), 2u);  // the second starts only now
    EXPECT_TRUE(wallPostParams().is_null());
    photoUploaded(12, mine);
    const core::Json p = wallPostParams();
    EXPECT_EQ(p.value("attachment", ""), "photo1_11,photo1_12,video1_5");
    ASSERT_EQ(told->posts.size(), 1u);
    ASSERT_TRUE(told->posts[0]->attachments.has_value());
    EXPECT_EQ(told->posts[0]->attachments->size(), 3u);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(pickedFiles().empty());
}

TEST_F(WallComposer, AFailedUploadLetsTheMemberSendAgainFromTheStart) {
    open(member(kMe));
    pickPhoto();
    composer->MessageField->setText("x");
    // A new video between the photos, uploaded through the engine.
    auto info = ui::ImagePickerMediaInfo{ui::kMediaTypeMovie, {}, {}, "file:///tmp/clip.mp4"};
    auto picker = std::make_shared<ui::ImagePickerController>();
    composer->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
    pickPhoto();
    ASSERT_EQ(composer->attachments[1]->type, Type::NewVideo);
    const std::string mine = composer->guid();
    composer->SendButtonPressed();
    photoUploaded(11, mine);
    EXPECT_EQ(sentOf<video_save_req>().size(), 1u);
    videoUploaded(0, mine);  // a success: the third, a photo, starts
    ASSERT_EQ(sentOf<photos_getWallUploadServer_req>().size(), 2u);
    photoFailed(mine);
    EXPECT_FALSE(composer->sending);
    EXPECT_TRUE(composer->SendButton->isEnabled());
    EXPECT_TRUE(composer->MessageField->isUserInteractionEnabled());
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_TRUE(wallPostParams().is_null());
    EXPECT_EQ(composer->attachments.size(), 3u);
    EXPECT_EQ(pickedFiles().size(), 4u);  // the files stay for the next try
    ui::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndexAnimated(0, false);
    // The next send uploads all three again.
    composer->SendButtonPressed();
    photoUploaded(21, mine);
    videoUploaded(22, mine);
    photoUploaded(23, mine);
    EXPECT_EQ(sentOf<photos_getWallUploadServer_req>().size(), 4u);
    EXPECT_EQ(wallPostParams().value("attachment", ""), "photo1_21,video1_22,photo1_23");
}

TEST_F(WallComposer, GroupOptionsDecideFromGroupAndSigned) {
    // Signing chosen, then posting as the group turned off: not signed, but the local post
    // keeps the member as its signer.
    open(nullptr, group("group", 1));
    composer->postFromGroup = true;
    composer->postFromGroupSign = true;
    composer->postFromGroup = false;
    composer->MessageField->setText("Meet at the dunes");
    composer->SendButtonPressed();
    core::Json p = wallPostParams();
    EXPECT_EQ(p.value("owner_id", core::Json()), -77);
    EXPECT_FALSE(p.contains("from_group"));
    EXPECT_EQ(p.value("signed", core::Json()), 0);
    ASSERT_EQ(told->posts.size(), 1u);
    EXPECT_EQ(told->posts[0]->signer_id.toInt64(), kMe);
    EXPECT_EQ(told->posts[0]->from_id.toInt64(), kMe);
    ASSERT_TRUE(closed());

    // A public page posts as itself, unsigned.
    open(nullptr, group("page", 0));
    composer->MessageField->setText("Opening hours");
    composer->SendButtonPressed();
    p = wallPostParams();
    EXPECT_EQ(p.value("from_group", core::Json()), 1);
    EXPECT_EQ(p.value("signed", core::Json()), 0);
    EXPECT_EQ(told->posts.back()->from_id.toInt64(), -77);
}

TEST_F(WallComposer, APlaceGoesOnlyWithTheSwitchOnAndAFix) {
    auto turnPlaceOn = [&] {
        composer->MapViewSwitch->setOn(true);
        composer->MapViewSwitch->sendActionsForControlEvents(ui::ControlEventValueChanged);
    };
    // Without a fix the platform says so: the member is told, and the switch goes off here and
    // in later composers, so a post never looks placed while it goes out without its place.
    core::UserDefaults::standard()->removeObjectForKey(ui::LocationProvider::kFixedLocationKey);
    open(member(kMe));
    turnPlaceOn();
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), core::Strings::localized("LocationUnknown"));
    EXPECT_NE(alerts[0]->message(), "LocationUnknown");
    alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_FALSE(composer->MapViewSwitch->isOn());
    EXPECT_FALSE(core::UserDefaults::standard()->boolForKey("geoEnabled"));
    composer->MessageField->setText("here");
    composer->SendButtonPressed();
    EXPECT_FALSE(wallPostParams().contains("lat"));
    ASSERT_TRUE(closed());

    open(member(kMe));
    EXPECT_FALSE(composer->MapViewSwitch->isOn());

    // With a fix the switch stays on, is remembered, and the post carries the place.
    core::UserDefaults::standard()->setObject(ui::LocationProvider::kFixedLocationKey, "59.9386,30.3141");
    turnPlaceOn();
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    composer->MessageField->setText("here");
    composer->SendButtonPressed();
    const core::Json p = wallPostParams();
    EXPECT_EQ(p.value("lat", core::Json()), 59.9386);
    EXPECT_EQ(p.value("long", core::Json()), 30.3141);
    ASSERT_TRUE(told->posts.back()->attachments.has_value());
    EXPECT_TRUE(told->posts.back()->attachments->back()->geo);
    ASSERT_TRUE(closed());
    open(member(kMe));
    EXPECT_TRUE(composer->MapViewSwitch->isOn());  // remembered
    core::UserDefaults::standard()->removeObjectForKey(ui::LocationProvider::kFixedLocationKey);
}

TEST_F(WallComposer, UploadsEndingUnderTheCancelQuestionStillPost) {
    open(member(kMe));
    pickPhoto();
    composer->SendButtonPressed();
    composer->cancelButtonPressed();
    ASSERT_TRUE(composer->cancelAlert);
    photoUploaded(11, composer->guid());
    EXPECT_FALSE(composer->cancelAlert);
    EXPECT_EQ(wallPostParams().value("attachment", ""), "photo1_11");
    EXPECT_TRUE(closed());
}

TEST_F(WallComposer, ConfirmedCancelDropsTheUploadAndThePickedFiles) {
    open(member(kMe));
    pickPhoto();
    composer->SendButtonPressed();
    const std::string mine = composer->guid();
    composer->cancelButtonPressed();
    ASSERT_TRUE(composer->cancelAlert);
    composer->cancelAlert->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_TRUE(closed());
    EXPECT_EQ(told->dismissed, 1);
    EXPECT_FALSE(MediaController::sharedController()->uploadingPhoto.has_value());
    photoUploaded(11, mine);  // too late: nothing is posted
    EXPECT_TRUE(wallPostParams().is_null());
    EXPECT_TRUE(pickedFiles().empty());
}

TEST_F(WallComposer, CancelAsksOnlyWhenThereIsSomethingToLose) {
    open(member(kMe));
    composer->cancelButtonPressed();
    EXPECT_TRUE(closed());
    EXPECT_EQ(told->dismissed, 1);

    open(member(kMe));
    pickPhoto();
    EXPECT_EQ(pickedFiles().size(), 2u);
    composer->cancelButtonPressed();
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->tag(), NewWallPostViewController::kCancelPostAlert);
    alerts[0]->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_TRUE(closed());
    EXPECT_EQ(told->dismissed, 1);  // "Yes" closes without telling
    EXPECT_TRUE(pickedFiles().empty());
}

TEST_F(WallComposer, APhotoHandedOverBeforeTheViewLoadsShowsOnceItDoes) {
    composer = NewWallPostViewController::init();
    pickPhoto();
    EXPECT_FALSE(composer->isViewLoaded());
    composer->setOwnerUser(member(kMe));
    composer->delegate = told;
    present();
    ASSERT_EQ(composer->attachments.size(), 1u);
    EXPECT_EQ(composer->attachments[0]->type, Type::NewPhoto);
    EXPECT_EQ(composer->AttachScroll->subviews().size(), 2u);
    EXPECT_TRUE(composer->SendButton->isEnabled());
}
