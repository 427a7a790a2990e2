#pragma once
// The steps each screen contributes to the tour; one function per screen, defined in its own
// file beside this one.
#include <memory>
#include <vector>

#include "app/tour/TourStep.h"

namespace ui {
class WebView;
}

namespace tour {

std::vector<Step> shellSteps();  // root, cache-question, banner, attachments
std::vector<Step> tabletSteps();  // panes, panes-drag (tablet only)
std::vector<Step> callSteps();   // call-ringing, call-connected, call-ended
std::vector<Step> chatSteps();   // chat-private, chat-multi
std::vector<Step> dialogsSteps();  // dialogs, dialogs-search
std::vector<Step> commentsSteps();  // comments-post, comments-photo, comment-reply
std::vector<Step> mediaTabSteps();  // media-audio, media-videos, media-albums, videos, documents, movie (phone)
std::vector<Step> composerSteps();  // chat-send, place-picker, chat-strip
std::vector<Step> newsSteps();   // news, news-comments, news-answers, news-search
std::vector<Step> profileSteps();  // profile-own, profile-member, profile-community
std::vector<Step> peopleSteps();  // friends, friend-picker, chat-members, likers
std::vector<Step> loginSteps();  // login, register, browser, settings
std::vector<Step> mediaLibrarySteps();  // albums, photo-grid, photo-viewer, audio-list, player (phone)
std::vector<Step> friendRequestsSteps();  // friend-requests, birthdays (phone)
std::vector<Step> groupsSteps();  // groups, topic (phone)
std::vector<Step> chatMenuSteps();  // chat-menu, chat-select
std::vector<Step> wallComposerSteps();  // wall-composer (phone)
std::vector<Step> conversationSteps();  // chat-tap-row, last-seen, attachments-rich, photo-caption, link-tap, chat-gestures
std::vector<Step> newsPhotoSteps();  // news-photo
std::vector<Step> mediaListsSteps();  // album-form, suggestions, favourites, followers, forward-to, audio-albums
// profile-info, status-editor, group-members, board-topics, new-topic, comments-video, poll,
// feedback-users, news-topic
std::vector<Step> pagesAndThreadsSteps();
std::vector<Step> outsideVideoSteps();  // comments-outside-video

// The member's video from an outside service opened from their videos by its title, and the
// web view its comments header plays it in (null while another screen shows).
bool openOutsideVideo(Driver& d);
std::shared_ptr<ui::WebView> outsideVideoWebView();

}  // namespace tour
