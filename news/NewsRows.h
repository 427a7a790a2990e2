#pragma once
// What the news tab's tables, the news search and the feedback screens share about their rows:
// the layout width and orientation number, names and avatars of members and groups, filling
// "%@"/"%d" formats, the paging row at the end of a list, and opening walls and screens.
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/Device.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class TamorGroup;
class TamorUser;

namespace news_rows {

// Colours the lists share.
inline constexpr gfx::Color kBackdrop = gfx::Color::rgb255(233, 237, 240);
inline constexpr gfx::Color kBackdropLine = gfx::Color::rgb255(209, 213, 220);
inline constexpr gfx::Color kLinkTitle = gfx::Color::rgb255(69, 95, 135);
inline constexpr gfx::Color kLinkHighlighted = gfx::Color::rgb255(63, 129, 191);
inline constexpr gfx::Color kShowFullHighlighted = gfx::Color::rgb255(47, 93, 141);
inline constexpr gfx::Color kSeparator = gfx::Color::rgb255(224, 224, 224);

inline constexpr const char* kLoadingCell = "LoadingCell";
inline constexpr double kLoadingRowHeight = 44;

// The orientation as the precomputed sizes number it: 1 portrait, 2 upside down, 3 and 4
// landscape.
int orientationNumber(core::Orientation o);
int statusBarOrientationNumber();
inline bool isLandscapeNumber(int o) { return o == 3 || o == 4; }
// A cell's layout width: 480 on the tablet; on the phone 320 in portrait, else the screen's
// long side.
double layoutWidth();

// "%@ %@" of first and last name.
std::string fullName(const TamorUser& user);
// photo_medium_rec on a screen of scale 2, else photo_rec; photo_medium or photo for a group.
std::string avatarUrl(const TamorUser& user);
std::string avatarUrl(const TamorGroup& group);
// From the loader's memory at once when there, else the placeholder while it loads.
void showImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& filter,
               const std::string& placeholder = "AvatarLoading_4");
// The online mark's pictures: the mobile ones when online from a phone.
void setOnlineImages(ui::ImageView& view, bool mobile);

// Fills each "%@" or "%d" of format with the next argument, in order.
std::string fillFormat(std::string format, std::initializer_list<std::string> args);
// The plural text of count through the four keys (the none key as is, the others with the count).
std::string countText(std::int64_t count, const char* none, const char* one, const char* two, const char* three);

// The paging row: a spinner while more may come, else the text in the lists' grey, centred.
// Its spinner and label are found by their tags: the cell's own text label and picture, once
// made, sit among the content view's subviews too.
inline constexpr int kLoadingSpinnerTag = 7101;
inline constexpr int kLoadingLabelTag = 7102;
std::shared_ptr<ui::TableViewCell> loadingCell(ui::TableView& table, bool clearBackground, double labelHeight = 44,
                                               bool wraps = true);
void showLoading(ui::TableViewCell& cell);
void showText(ui::TableViewCell& cell, const std::string& text);
// The row's label (what it says at the end of the list).
std::shared_ptr<ui::Label> labelOf(ui::TableViewCell& cell);

// The backdrop above a list's first row, with its lower line, in the area a pull uncovers.
void addBackdrop(ui::View& table, double width);

// Opens a wall: id above 0 a member, else the group -id, from the cache; nothing when absent.
// atOrBelowZeroIsGroup false counts 0 as a member (the feedback cell's avatars).
void openWall(std::int64_t ownerId, const std::shared_ptr<ui::View>& fromView, bool zeroIsGroup = true);
// Shows screen from `from`: a pane after it on the tablet, pushed on its navigation controller
// on the phone.
void openScreen(const ui::ViewControllerPtr& screen, const ui::ViewControllerPtr& from);
// Shows screen from a cell: beside the pane holding the view on the tablet, pushed on the
// phone root's stack on the phone.
void openScreenFromView(const ui::ViewControllerPtr& screen, const std::shared_ptr<ui::View>& view);

}  // namespace news_rows
