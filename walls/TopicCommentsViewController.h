#pragma once
// The comment thread of one board topic, oldest first, 20 a page, in one of two modes: from the
// first page (further pages appended below) or from the newest page (older pages put in above
// without moving what is on screen). A comment's menu answers it (the input bar opens with the
// author's name), opens the author's page or a dialog with a member author; the member's own
// comments, and any for the community's administrators, may be deleted, except the first one
// listed. The input bar stays hidden until the write button or an answer opens the keyboard; a
// sent comment is listed at once when the list shows the topic's end. The reading position
// survives a rotation. Every change of the topic's comment count goes to the delegate.
//
// Every thread open for the same topic takes each page for it. Page requests are bound to the
// screen's GUID; sends and deletes are not and run to their end. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/GrowingTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "views/CommentInputHost.h"
#include "views/TabletDeleteMenu.h"
#include "walls/TopicDelegates.h"

class TamorComment;
class TamorTopic;

class TopicCommentsViewController : public CContainerViewController,
                                    public TopicCommentsScreen,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CommentInputHost,
                                    public ui::ActionSheetDelegate {
public:
    static constexpr int kPage = 20;
    static constexpr double kStatusRowHeight = 44;

    static std::shared_ptr<TopicCommentsViewController> initWithTopicAndGidAndDownPosting(
        const std::shared_ptr<TamorTopic>& topic, std::int64_t gid, bool downPosting);
    ~TopicCommentsViewController() override;

    std::shared_ptr<TamorTopic> currentTopic() const override { return currentTopic_; }
    TamorValue currentGid() const override { return TamorValue(currentGid_); }

    std::string guid;
    std::map<std::int64_t, std::shared_ptr<TamorComment>> commentCids;
    std::vector<std::shared_ptr<TamorComment>> comments;
    bool downPosting = false;
    bool loading = false;
    core::Orientation currentOrientation = core::Orientation::Portrait;
    std::optional<ui::IndexPath> currentRow;
    double currentRowOffset = 0;
    std::shared_ptr<TamorComment> selectedComment;
    int totalCommentsCount = 0;
    bool endReached = false;
    TabletDeleteMenu deleteMenu;
    std::weak_ptr<TopicCommentsViewControllerDelegate> delegate;
    // The answer being written: the comment, its author (a community's id negated) and the
    // member the sent comment names as answered (unset for a community author).
    TamorValue replyToCid, replyToOwnerUid, replyTyUid;

    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> BackButton, NewMessageButton;
    std::shared_ptr<ui::View> NewMessageButtonView, DownView, ClippingView;
    std::shared_ptr<ui::ImageView> MessageBackground;
    std::shared_ptr<ui::GrowingTextView> MessageField;

    // --- Reading
    int commentSection() const { return downPosting ? 1 : 0; }
    int statusSection() const { return downPosting ? 0 : 1; }
    // The offset of the next page to ask for (the first page's when nothing is listed).
    int nextPageOffset() const;
    void topicCommentsDidLoaded(const core::Notification& n);
    bool canDeleteCommentAtRow(int row) const;
    double commentRowHeight(const TamorComment& comment, bool rounded) const;
    void BackButtonPressed();

    // --- Acting on a comment (sheet buttons: Answer, OpenProfile, and WriteMessage for a
    // member author other than the signed-in one)
    bool offersWriteMessage(const TamorComment& comment) const;
    void openCommentMenuForRow(int row);
    void answerComment(const std::shared_ptr<TamorComment>& comment);
    void tapAvatar(std::int64_t owner);
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;

    // --- Writing
    void newMessageButtonPressed();
    void cancelButtonPressed();
    void tap();
    void SendButtonPressed();
    void topicCommentDidAdded(const core::Notification& n);
    // The text sent: trimmed, runs of line feeds cut to two and of spaces to one.
    static std::string normalizedText(const std::string& text);
    // The text with the answered author's mention in front, when it begins with the author's
    // cached name and a comma; unchanged otherwise.
    static std::string mentionText(const std::string& text, std::int64_t owner);
    // Reason 0: rotation or keyboard hidden; 1: the field's height; 2: keyboard shown, or
    // editing began or ended on the tablet.
    void updateInterfaceForOrientationFromTextChange(core::Orientation o, int reason) override;

    // --- View
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation) override { ignoreKeyboard = false; }


    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int tableViewNumberOfRowsInSection(ui::TableView& t, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(ui::TableView&, int) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& t, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& ip) override;

private:
    ui::TableView* inputList() override { return table.get(); }
    TopicCommentsViewController() = default;
    void requestPage(int offset);
    void tellDelegate();
    ui::TableViewCellPtr statusCell(ui::TableView& t);
    ui::TableViewCellPtr commentCell(ui::TableView& t, int row);
    std::shared_ptr<TamorTopic> currentTopic_;
    std::int64_t currentGid_ = 0;
    // While a page is being put in place the table may lay out rows at a passing position;
    // the status row drawn there is not shown and asks for nothing.
    bool placingPage_ = false;
};
