#pragma once
// The steps each screen contributes to the tour; one function per screen, defined in its own
// file beside this one.
#include <vector>

#include "app/tour/TourStep.h"

namespace tour {

std::vector<Step> shellSteps();  // root, cache-question, banner, attachments
std::vector<Step> tabletSteps();  // panes, panes-drag (tablet only)
std::vector<Step> callSteps();   // call-ringing, call-connected, call-ended
std::vector<Step> chatSteps();   // chat-private, chat-multi
std::vector<Step> dialogsSteps();  // dialogs, dialogs-search
std::vector<Step> commentsSteps();  // comments-post, comments-photo, comment-reply (phone only)
std::vector<Step> mediaTabSteps();  // media-audio, media-videos, media-albums, videos, documents, movie
std::vector<Step> composerSteps();  // chat-send, place-picker, chat-strip
std::vector<Step> newsSteps();   // news, news-comments, news-answers, news-search (phone)
std::vector<Step> profileSteps();  // profile-own, profile-member, profile-community (phone)
std::vector<Step> peopleSteps();  // friends, friend-picker, chat-members, likers (phone)
std::vector<Step> loginSteps();  // login, register, browser, settings
std::vector<Step> wallComposerSteps();  // wall-composer (phone)

}  // namespace tour
