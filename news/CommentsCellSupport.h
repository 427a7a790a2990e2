#pragma once
// What the comments screen's cells share: the row width for the device and orientation, the
// like line's text, avatar binding through the image loader, and small view makers.
#include <memory>
#include <string>

#include "SDK/model/TamorLikes.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/RowLabel.h"

class TamorUser;
class TamorGroup;

namespace commentcells {

// 480 on the tablet; on the phone 320 in portrait and the screen's long side in landscape.
double rowWidth();
bool statusBarLandscape();

// "No like"/"1 like"/"2 like" of the count, or the "selflike" forms of the count less one when
// the member likes the object too. Empty for no likes record.
std::string likeText(const std::shared_ptr<TamorLikes>& likes);
std::int64_t likeCount(const std::shared_ptr<TamorLikes>& likes);

// From memory at once when there; else the placeholder while the loader fetches (URL, "4").
void bindImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& filter = "4");

// The online mark's pictures for a member on the web or on a phone.
void setOnlineImages(ui::ImageView& mark, bool mobile);

// The width of one line of text, and the height of a text wrapped at words within a width.
double textWidth(const std::string& text, const gfx::Font& font);
double textHeight(const std::string& text, const gfx::Font& font, double width);

// The display name of an owner id from the cache: a group's name (id below 1) or a member's
// first and last name; empty when not cached.
std::string ownerName(std::int64_t ownerId);
// Opens the wall page of the cached member or group (-id); nothing when not cached.
void openWall(std::int64_t ownerId, const std::shared_ptr<ui::View>& fromView);

using row_label::makeLabel;
std::shared_ptr<ui::ImageView> makeImageView(const ui::Rect& frame, const std::string& image = {});
// The thin line under a header cell.
std::shared_ptr<ui::View> makeDownLine(double width, double y);

}  // namespace commentcells
