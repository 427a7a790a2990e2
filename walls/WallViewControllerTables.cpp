// The page's two tables: the wall (header cell, posts, loading row) with its paging and pull
// to refresh, and the information page (status, counter grid, icon rows, relatives,
// title-value rows, action row).
#include <algorithm>
#include <cmath>

#include <unicode/unistr.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorRelative.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/CountString.h"
#include "SDK/util/TamorUtilities.h"
#include "media/MediaController.h"
#include "people/ContactsController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "views/RowLabel.h"
#include "views/UIButtonHL.h"
#include "walls/GroupsController.h"
#include "walls/WAUITableViewCell.h"
#include "walls/WallPalette.h"
#include "walls/WallViewCell.h"
#include "walls/WallViewController.h"

namespace {

constexpr int kSpinnerTag = 1;
constexpr int kCountLabelTag = 2;
constexpr int kCountTag = 11;
constexpr int kNounTag = 12;
constexpr int kMaxCounters = 7;
// The information cells' own views, found again by tag in a reused cell (the cell's standard
// views share its content view).
constexpr int kBackTag = 100, kIconTag = 101, kTextTag = 102, kTitleTag = 103, kNameTag = 104, kRelationTag = 105,
              kPictureTag = 106, kGridTag = 107;

template <class View>
std::shared_ptr<View> tagged(ui::TableViewCell& cell, int tag) {
    return std::dynamic_pointer_cast<View>(cell.contentView()->viewWithTag(tag));
}

std::string tableString(const char* key) { return core::Strings::localized(key); }

std::string uppercase(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(out);
    return out;
}

std::int64_t viewerId() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

// Keeps view animations off while a cell is filled, so a reused cell never slides into place.
struct AnimationsOff {
    bool was = ui::View::areAnimationsEnabled();
    AnimationsOff() { ui::View::setAnimationsEnabled(false); }
    ~AnimationsOff() { ui::View::setAnimationsEnabled(was); }
};

enum class Place { Only, First, Middle, Last };

Place placeOf(int row, int count) {
    if (count <= 1) return Place::Only;
    if (row == 0) return Place::First;
    if (row == count - 1) return Place::Last;
    return Place::Middle;
}

double textWidth(core::Orientation orientation) {
    if (core::Device::isTablet()) return 440;
    if (core::isLandscape(orientation)) return ui::Screen::mainScreen().bounds().height() - 40;
    return 280;
}

double textHeight(const std::string& text, const gfx::Font& font, double width) {
    const auto lines = ui::text::linesForWidth(text, font, width, 0, ui::LineBreakMode::WordWrap, 9999);
    return ui::text::sizeOfLines(lines, font).height;
}

using row_label::makeLabel;

// A grouped row: its background picture by place in the section (the first subview of the
// content view), drawn as a filled band when the resources lack the pictures.
std::shared_ptr<WAUITableViewCell> groupedCell(const std::string& reuse) {
    auto cell = std::make_shared<WAUITableViewCell>(ui::TableViewCellStyle::Default, reuse);
    cell->setFrame({0, 0, 320, 44});
    cell->contentView()->setFrame(cell->bounds());
    cell->setBackgroundColor(gfx::Color::clear());
    cell->contentView()->setBackgroundColor(gfx::Color::clear());
    auto back = std::make_shared<ui::ImageView>(ui::Rect{8, 0, 304, 44});
    back->setTag(kBackTag);
    back->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    cell->contentView()->addSubview(back);
    auto selected = std::make_shared<ui::View>(cell->bounds());
    selected->setBackgroundColor(gfx::Color::clear());
    cell->setSelectedBackgroundView(selected);
    return cell;
}

void placeBackground(ui::TableViewCell& cell, Place place) {
    auto back = tagged<ui::ImageView>(cell, kBackTag);
    if (!back) return;
    static const char* const names[] = {"profile_info_single", "profile_info_top", "profile_info_middle",
                                        "profile_info_bottom"};
    static const int tops[] = {22, 20, 19, 20};
    const int i = static_cast<int>(place);
    gfx::Image image = wall_palette::stretchable(names[i], 22, tops[i]);
    if (image.isNull()) {
        back->setBackgroundColor(wall_palette::kInfoRow);
        back->setCornerRadius(place == Place::Middle ? 0 : 8);
    } else {
        back->setImage(image);
        back->setHighlightedImage(wall_palette::stretchable(std::string(names[i]) + "_pressed", 22, tops[i]));
    }
}

}  // namespace

// --- Wall table

double WallViewController::postRowHeight(const TamorPost& post) const {
    return WallViewCell::rowHeightForPost(post, landscape());
}

int WallViewController::numberOfSectionsInTableView(ui::TableView& table) {
    if (&table == WallTable.get()) return 3;
    return infoSectionCount();
}

int WallViewController::tableViewNumberOfRowsInSection(ui::TableView& table, int section) {
    if (&table == WallTable.get()) {
        deleteMenu.cancelEditing();
        switch (section) {
            case 0: return ownerUser_ || ownerGroup_ ? 1 : 0;
            case 1: return static_cast<int>(wallPosts.size());
            case 2: return 1;
            default: return 0;
        }
    }
    if (section == statusSection) return 1;
    if (section == contentSection) return 1;
    if (section == infoSection) return static_cast<int>(textArray.size());
    if (section == relativesSection) return ownerUser_ && ownerUser_->relatives ? static_cast<int>(ownerUser_->relatives->size()) : 0;
    if (section == subInfoSection) return static_cast<int>(infoArray.size());
    if (hasActionSection() && section == infoSectionCount() - 1) return actionRowCount();
    return 0;
}

double WallViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (&table == WallTable.get()) {
        if (ip.section == 0) return profileHeight;
        if (ip.section == 1 && ip.row < static_cast<int>(wallPosts.size())) return postRowHeight(*wallPosts[ip.row]);
        return kLoadingRowHeight;
    }
    return infoRowHeight(ip.section, ip.row);
}

double WallViewController::tableViewHeightForHeaderInSection(ui::TableView& table, int section) {
    if (&table == WallTable.get()) return 0;
    return section == 0 ? 0 : 8;
}

double WallViewController::tableViewHeightForFooterInSection(ui::TableView& table, int section) {
    if (&table == WallTable.get()) return 0;
    return section == infoSectionCount() - 1 ? 20 : 0;
}

std::shared_ptr<ui::View> WallViewController::tableViewViewForHeaderInSection(ui::TableView& table, int) {
    if (&table == WallTable.get()) return nullptr;
    auto v = std::make_shared<ui::View>();
    v->setBackgroundColor(gfx::Color::clear());
    return v;
}

std::shared_ptr<ui::View> WallViewController::tableViewViewForFooterInSection(ui::TableView& table, int section) {
    return tableViewViewForHeaderInSection(table, section);
}

ui::TableViewCellPtr WallViewController::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    AnimationsOff off;
    if (&table == WallTable.get()) return wallCell(table, ip);
    return infoCell(table, ip);
}

ui::TableViewCellPtr WallViewController::wallCell(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) {
        InfoViewCell->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
        InfoViewCell->contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth |
                                                         ui::AutoresizingFlexibleBottomMargin);
        return InfoViewCell;
    }
    if (ip.section == 1 && ip.row < static_cast<int>(wallPosts.size())) {
        auto cell = std::dynamic_pointer_cast<WallViewCell>(table.dequeueReusableCellWithIdentifier(WallViewCell::kReuseIdentifier));
        if (!cell) {
            cell = WallViewCell::create();
            auto back = std::make_shared<ui::View>(cell->bounds());
            back->setBackgroundColor(gfx::Color::white());
            back->setUserInteractionEnabled(false);
            cell->setBackgroundView(back);
            cell->contentView()->setBackgroundColor(gfx::Color::white());
            deleteMenu.attachToCell(*cell);
            std::weak_ptr<WallViewController> weak = std::static_pointer_cast<WallViewController>(shared_from_this());
            std::weak_ptr<ui::View> avatar = cell->avatar1Image;
            cell->avatar1Image->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
                [weak, avatar](ui::GestureRecognizer&) {
                    auto page = weak.lock();
                    auto view = avatar.lock();
                    if (page && view) page->tapAvatar(view->tag());
                }));
        }
        const auto& post = wallPosts[ip.row];
        const std::int64_t from = post->from_id.toInt64();
        cell->avatar1Image->setTag(from);
        const bool retina = core::Device::profile()->scale == 2.0;
        auto storage = APIStorage::sharedStorage();
        if (from < 1) {
            if (auto group = storage->getGroup(-from)) {
                cell->setName(group->name.toString());
                showPicture(cell->avatar1Image, (retina ? group->photo_medium : group->photo).toString(), "AvatarLoading_4", "4");
            }
            cell->setOnline(false);
        } else if (auto user = storage->getUser(from)) {
            cell->setName(user->first_name.toString() + " " + user->last_name.toString());
            showPicture(cell->avatar1Image, (retina ? user->photo_medium_rec : user->photo_rec).toString(), "AvatarLoading_4",
                        "4");
            cell->setOnline(user->online.toBool());
            const bool mobile = user->online_mobile.toBool();
            cell->onlineImage->setImage(gfx::Image::named(mobile ? "mobileonline_blue" : "Online"));
            cell->onlineImage->setHighlightedImage(gfx::Image::named(mobile ? "mobileonline_white" : "Online_selected"));
        }
        cell->setFrame({0, 0, table.bounds().width(), postRowHeight(*post)});
        cell->setPost(post);
        return cell;
    }

    auto cell = table.dequeueReusableCellWithIdentifier("LoadingCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "LoadingCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setClipsToBounds(false);
        cell->setFrame({0, 0, 320, kLoadingRowHeight});
        cell->contentView()->setFrame(cell->bounds());
        auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
        spinner->setFrame({(cell->bounds().width() - 20) / 2, 15, 20, 20});
        spinner->setHidesWhenStopped(true);
        spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        spinner->setTag(kSpinnerTag);
        auto label = makeLabel({0, 0, 320, 50}, gfx::Font("HelveticaNeue", 16), gfx::Color::gray(0.5));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
        label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        label->setTag(kCountLabelTag);
        cell->contentView()->addSubview(spinner);
        cell->contentView()->addSubview(label);
        auto clear = std::make_shared<ui::View>();
        clear->setBackgroundColor(gfx::Color::clear());
        cell->setBackgroundView(clear);
        cell->contentView()->setBackgroundColor(gfx::Color::clear());
    }
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(cell->contentView()->viewWithTag(kSpinnerTag));
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kCountLabelTag));
    // The total is compared as the service's unsigned count: a total lowered below zero by
    // local deletions still asks for more until a page brings nothing new.
    const bool more = static_cast<unsigned>(wallPosts.size()) < static_cast<unsigned>(totalWallPostsCount);
    if (!endReached && (more || loading)) {
        spinner->startAnimating();
        label->setHidden(true);
        if (!loading && (ownerUser_ || ownerGroup_)) {
            auto request = ContactsController::sharedController()->loadWallForUidWithOffsetAndCount(
                ownerId(), static_cast<int>(wallPosts.size()), kWallPageSize);
            if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid());
            loading = true;
        }
    } else {
        spinner->stopAnimating();
        label->setHidden(deletedOrBanned);
        label->setText(CountString::getCountStringForNumber(TamorValue(static_cast<std::int64_t>(wallPosts.size())),
                                                            tableString("No posts"), tableString("1 post"), tableString("2 post"), tableString("3 post")));
    }
    return cell;
}

// --- Pull to refresh and the segment switch

void WallViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == WallTable.get()) {
        if (pullToRefreshView) pullToRefreshView->scrollViewDidScroll(scroll);
    } else if (&scroll == InfoTable.get()) {
        if (auto centre = headerPictureCentre(scroll.contentOffset().y); centre && Image)
            Image->setCenter({Image->center().x, *centre});
    } else if (&scroll == photosScrollParent.get()) {
        photoStripDidScroll();
    }
}

void WallViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == WallTable.get() && pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(wallPostsUpdateTime);
}

void WallViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (!ownerUser_ && !ownerGroup_) {
        // The own tab before the member's record is known: only that record is asked for.
        ContactsController::sharedController()->loadUser(viewerId());
        return;
    }
    if (&scroll != WallTable.get() || !pullToRefreshView) return;
    if (pullToRefreshView->scrollViewDidEndDragging(scroll)) refresh();
}

void WallViewController::refresh() {
    auto contacts = ContactsController::sharedController();
    auto media = MediaController::sharedController();
    auto api = TamorAPIController::Instance();
    auto bind = [&](const std::shared_ptr<TamorRequest>& r) {
        if (r) api->bindRequestToGuid(r, guid());
    };
    if (ownerUser_) {
        const std::int64_t uid = ownerUser_->uid.toInt64();
        bind(contacts->loadUser(uid));
        bind(contacts->loadWallForUidWithOffsetAndCount(uid, 0, kWallPageSize));
        bind(media->loadPhotosForUidInAlbumWithOffsetAndCount(TamorValue(uid), TamorValue(), 0, kPhotoPageSize));
    } else if (ownerGroup_) {
        const std::int64_t gid = ownerGroup_->gid.toInt64();
        bind(GroupsController::sharedController()->loadGroup(gid));
        bind(contacts->loadWallForUidWithOffsetAndCount(-gid, 0, kWallPageSize));
        bind(media->loadPhotosForUidInAlbumWithOffsetAndCount(TamorValue(-gid), TamorValue(), 0, kPhotoPageSize));
    }
    loading = true;
    endReached = false;
}

void WallViewController::selectTab() {
    if (!BarViewSegment || !InfoView || !WallTable) return;
    const bool info = BarViewSegment->selectedSegmentIndex() == 1;
    InfoView->setHidden(!info);
    WallTable->setHidden(info);
    WallTable->setScrollsToTop(!info);
    InfoTable->setScrollsToTop(info);
}

void WallViewController::selectFirstSegment() {
    if (!BarViewSegment) return;
    BarViewSegment->setSelectedSegmentIndexNoAction(0);
    selectTab();
}

void WallViewController::scrollWallToTop() {
    if (WallTable) WallTable->scrollRectToVisibleAnimated({0, 0, 1, 1}, true);
}

// --- Information table

int WallViewController::infoSectionCount() const {
    int n = 0;
    for (int s : {statusSection, contentSection, infoSection, relativesSection, subInfoSection})
        if (s != -1) ++n;
    return n + (hasActionSection() ? 1 : 0);
}

int WallViewController::actionRowCount() const {
    if (ownerGroup_) return ownerGroup_->is_member.toInt64() != 0 ? 1 : 0;
    if (ownerUser_ && !isOwnPage()) {
        const int state = ownerUser_->friendState.toInt();
        return state == 1 || state == 3 ? 1 : 0;
    }
    return 0;
}

double WallViewController::statusRowHeightForTextHeight(double textHeight) {
    const double status = textHeight + 8;
    return status > 31 ? status + 19 : 50;
}

std::optional<double> WallViewController::headerPictureCentre(double offsetY) {
    const double c = std::trunc((offsetY + 140) / -1.7 + 50);
    if (c > 160) return std::nullopt;
    return c;
}

WallViewController::Grid WallViewController::counterGrid(core::Orientation orientation) {
    Grid g{};
    if (core::Device::isTablet()) {
        g = {480, 4, 110, 0};
    } else if (core::isLandscape(orientation)) {
        const double side = ui::Screen::mainScreen().bounds().height();
        g = {side, static_cast<int>(std::floor((side - 16) / 96)), side == 480 ? 110.0 : 104.0, 0};
    } else {
        g = {320, 3, 96, 0};
    }
    g.gap = g.columns > 1 ? static_cast<int>((g.width - 16 - g.columns * g.button) / (g.columns - 1)) : 0;
    return g;
}

double WallViewController::counterGridHeight(std::size_t counters, int columns) {
    const auto rows = static_cast<int>((std::min<std::size_t>(counters, kMaxCounters) + columns - 1) / columns);
    return rows <= 3 ? rows * 63 - 8 : 181;
}

std::string WallViewController::relationKey(const std::string& type, bool female) {
    static const std::pair<const char*, std::pair<const char*, const char*>> table[] = {
        {"parent", {"mother", "father"}},
        {"sibling", {"sister", "brother"}},
        {"child", {"daughter", "son"}},
        {"grandparent", {"grandmother", "grandfather"}},
        {"grandchild", {"granddaughter", "grandson"}},
        {"2", {"shefriend", "hefriend"}},
        {"3", {"bride", "groom"}},
        {"4", {"wife", "husband"}},
        // The key begins with the Cyrillic letter es, as the string tables spell it.
        {"5", {"\xD1\x81omplicated", "\xD1\x81omplicated"}},
        {"7", {"shelover", "helover"}},
    };
    for (const auto& [name, keys] : table)
        if (type == name) return female ? keys.first : keys.second;
    return {};
}

double WallViewController::infoRowHeight(int section, int row) {
    if (section == statusSection) {
        const std::string text = ownerGroup_ ? ownerGroup_->status.toString()
                                             : (ownerUser_ ? ownerUser_->activity.toString() : std::string());
        const double h = text.empty() ? 0 : textHeight(text, gfx::Font("Helvetica", 16), textWidth(currentOrientation));
        statusHeight = h + 8;
        return statusRowHeightForTextHeight(h);
    }
    if (section == contentSection) {
        const Grid g = counterGrid(currentOrientation);
        return counterGridHeight(counterArray.size(), g.columns);
    }
    if (section == infoSection) {
        const Place p = placeOf(row, static_cast<int>(textArray.size()));
        return p == Place::Only ? 51 : (p == Place::Middle ? 44 : 47);
    }
    if (section == relativesSection) {
        const Place p = placeOf(row, ownerUser_ && ownerUser_->relatives ? static_cast<int>(ownerUser_->relatives->size()) : 0);
        return p == Place::Only ? 57 : (p == Place::Middle ? 50 : 53);
    }
    if (section == subInfoSection && row < static_cast<int>(infoArray.size())) {
        std::string text = infoArray[row];
        if (auto at = text.find(kInfoSeparator); at != std::string::npos) text.replace(at, 2, " ");
        const double h = textHeight(text, gfx::Font::boldSystemFont(15), textWidth(currentOrientation));
        const Place p = placeOf(row, static_cast<int>(infoArray.size()));
        return h + (p == Place::Only ? 32 : (p == Place::Middle ? 25 : 28));
    }
    return 49;
}

ui::TableViewCellPtr WallViewController::infoCell(ui::TableView& table, const ui::IndexPath& ip) {
    const int section = ip.section, row = ip.row;
    if (section == statusSection) {
        auto cell = table.dequeueReusableCellWithIdentifier("statusCell");
        if (!cell) {
            auto made = groupedCell("statusCell");
            auto label = makeLabel({20, 3, 280, 44}, gfx::Font("Helvetica", 16), gfx::Color::black());
            label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
            label->setNumberOfLines(0);
            label->setLineBreakMode(ui::LineBreakMode::WordWrap);
            label->setMinimumFontSize(15);
            label->setTag(kTextTag);
            made->contentView()->addSubview(label);
            placeBackground(*made, Place::Only);
            cell = made;
        }
        auto label = tagged<ui::Label>(*cell, kTextTag);
        if (ownerGroup_) {
            label->setText(ownerGroup_->status.toString());
            label->setTextColor(gfx::Color::black());
        } else if (ownerUser_) {
            const bool empty = ownerUser_->activity.emptyText();
            label->setText(empty && isOwnPage() ? tableString("Change status") : ownerUser_->activity.toString());
            label->setTextColor(empty ? wall_palette::kChangeStatus : gfx::Color::black());
        }
        return cell;
    }
    if (section == contentSection) {
        auto cell = table.dequeueReusableCellWithIdentifier("goCell");
        std::weak_ptr<WallViewController> weak = std::static_pointer_cast<WallViewController>(shared_from_this());
        if (!cell) {
            auto made = std::make_shared<WAUITableViewCell>(ui::TableViewCellStyle::Default, "goCell");
            made->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            made->setBackgroundColor(gfx::Color::clear());
            made->contentView()->setBackgroundColor(gfx::Color::clear());
            auto container = std::make_shared<ui::Control>(ui::Rect{0, 0, 320, 55});
            container->setBackgroundColor(gfx::Color::clear());
            container->setAutoresizingMask(ui::AutoresizingFlexibleRightMargin | ui::AutoresizingFlexibleBottomMargin);
            container->setTag(kGridTag);
            made->contentView()->addSubview(container);
            for (int i = 0; i < kMaxCounters; ++i) {
                auto button = std::make_shared<UIButtonHL>();
                gfx::Image back = wall_palette::stretchable("profile_cool_button", 14, 27);
                if (back.isNull()) {
                    button->setBackgroundColor(wall_palette::kInfoRow);
                    button->setCornerRadius(8);
                } else {
                    button->setBackgroundImageForState(back, ui::ControlStateNormal);
                    button->setBackgroundImageForState(wall_palette::stretchable("profile_cool_button_pressed", 14, 27),
                                                       ui::ControlStateHighlighted);
                }
                button->setTag(i);
                button->addTargetActionForControlEvents(
                    [weak](ui::Control& sender, ui::ControlEvents) {
                        if (auto page = weak.lock()) page->profileButtonClick(sender.tag());
                    },
                    ui::ControlEventTouchUpInside);
                auto count = makeLabel({4, 9, 88, 21}, gfx::Font::boldSystemFont(20), wall_palette::kButtonText);
                count->setMinimumFontSize(16);
                count->setAdjustsFontSizeToFitWidth(true);
                count->setTextAlignment(ui::TextAlignment::Center);
                count->setTag(kCountTag);
                auto noun = makeLabel({4, 33, 88, 13}, gfx::Font::boldSystemFont(11), wall_palette::kButtonText);
                noun->setMinimumFontSize(8);
                noun->setAdjustsFontSizeToFitWidth(true);
                noun->setTextAlignment(ui::TextAlignment::Center);
                noun->setTag(kNounTag);
                button->addSubview(count);
                button->addSubview(noun);
                container->addSubview(button);
            }
            auto selected = std::make_shared<ui::View>();
            selected->setBackgroundColor(gfx::Color::clear());
            made->setSelectedBackgroundView(selected);
            cell = made;
        }
        const Grid g = counterGrid(currentOrientation);
        auto container = cell->contentView()->viewWithTag(kGridTag);
        container->setFrame({0, 0, g.width, counterGridHeight(counterArray.size(), g.columns)});
        const auto& buttons = container->subviews();
        for (int i = 0; i < kMaxCounters && i < static_cast<int>(buttons.size()); ++i) {
            auto button = buttons[i];
            if (i >= static_cast<int>(counterArray.size())) {
                button->setHidden(true);
                continue;
            }
            button->setFrame({8 + (i % g.columns) * (g.button + g.gap), (i / g.columns) * 63.0, g.button, 55});
            auto count = std::dynamic_pointer_cast<ui::Label>(button->viewWithTag(kCountTag));
            auto noun = std::dynamic_pointer_cast<ui::Label>(button->viewWithTag(kNounTag));
            count->setFrame({4, 9, g.button - 8, 21});
            noun->setFrame({4, 33, g.button - 8, 13});
            const std::string& text = counterArray[i];
            const auto space = text.find(' ');
            if (space == std::string::npos) {
                count->setText(text);
                noun->setText("");
            } else {
                count->setText(text.substr(0, space));
                std::string rest = text.substr(space + 1);
                rest = rest.substr(0, rest.find(' '));
                noun->setText(uppercase(rest));
            }
            button->setHidden(false);
        }
        return cell;
    }
    if (section == infoSection && row < static_cast<int>(textArray.size())) {
        auto cell = table.dequeueReusableCellWithIdentifier("infoCell");
        if (!cell) {
            auto made = groupedCell("infoCell");
            auto iconView = std::make_shared<ui::ImageView>(ui::Rect{18, 15, 20, 20});
            iconView->setTag(kIconTag);
            made->contentView()->addSubview(iconView);
            auto label = makeLabel({43, 16, 250, 20}, gfx::Font::boldSystemFont(17), wall_palette::kHeaderText);
            label->setTag(kTextTag);
            label->setMinimumFontSize(15);
            label->setAdjustsFontSizeToFitWidth(true);
            label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
            made->contentView()->addSubview(label);
            cell = made;
        }
        const Place p = placeOf(row, static_cast<int>(textArray.size()));
        placeBackground(*cell, p);
        auto icon = tagged<ui::ImageView>(*cell, kIconTag);
        auto label = tagged<ui::Label>(*cell, kTextTag);
        const double iconY = p == Place::Only ? 15 : (p == Place::First ? 14 : 11);
        const double labelY = p == Place::Only ? 16 : (p == Place::First ? 15 : 12);
        icon->setFrame({18, iconY, 20, 20});
        icon->setImage(wall_palette::named(imagesArray[row]));
        ui::Rect f = label->frame();
        label->setFrame({43, labelY, f.width(), 20});
        label->setText(textArray[row]);
        const std::string& code = imagesTypeArray[row];
        // A number is handed to the desktop's dialler, which this machine reaches on either idiom.
        const bool phone = code == "p";
        const char* highlighted = phone ? "ProfileSign_ContactPhone_highlighted"
                                        : code == "w" ? "profile_tamor_icon_hl" : code == "s" ? "profile_site_icon_hl" : nullptr;
        icon->setHighlightedImage(highlighted ? wall_palette::named(highlighted) : gfx::Image());
        cell->setSelectionStyle(highlighted ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    if (section == relativesSection && ownerUser_ && ownerUser_->relatives && row < static_cast<int>(ownerUser_->relatives->size())) {
        auto cell = table.dequeueReusableCellWithIdentifier("relativeCell");
        if (!cell) {
            auto made = groupedCell("relativeCell");
            auto picture = std::make_shared<ui::ImageView>(ui::Rect{16, 9, 40, 40});
            picture->setBackgroundColor(wall_palette::kPlaceholder);
            picture->setTag(kPictureTag);
            made->contentView()->addSubview(picture);
            auto name = makeLabel({61, 10, 230, 20}, gfx::Font::boldSystemFont(17), wall_palette::kHeaderText);
            name->setMinimumFontSize(15);
            name->setAdjustsFontSizeToFitWidth(true);
            name->setTag(kNameTag);
            made->contentView()->addSubview(name);
            auto relation = makeLabel({61, 29, 230, 20}, gfx::Font("Helvetica", 15), gfx::Color::gray(0.33));
            relation->setTag(kRelationTag);
            made->contentView()->addSubview(relation);
            cell = made;
        }
        const Place p = placeOf(row, static_cast<int>(ownerUser_->relatives->size()));
        placeBackground(*cell, p);
        auto picture = tagged<ui::ImageView>(*cell, kPictureTag);
        auto name = tagged<ui::Label>(*cell, kNameTag);
        auto relation = tagged<ui::Label>(*cell, kRelationTag);
        const double py = p == Place::Only ? 9 : (p == Place::First ? 8 : 5);
        picture->setFrame({16, py, 40, 40});
        name->setFrame({61, py + 1, name->frame().width(), 20});
        relation->setFrame({61, py + 20, relation->frame().width(), 20});
        const auto& relative = (*ownerUser_->relatives)[row];
        auto member = relative ? APIStorage::sharedStorage()->getUser(relative->uid) : nullptr;
        if (member) {
            name->setText(member->first_name.toString() + " " + member->last_name.toString());
            const bool retina = core::Device::profile()->scale == 2.0;
            showPicture(picture, (retina ? member->photo_medium_rec : member->photo_rec).toString(), "AvatarLoading_4", "4");
        } else {
            name->setText("");
            picture->setImage(gfx::Image::named("AvatarLoading_4"));
        }
        if (relative) {
            const std::string key = relationKey(relative->type.toString(), member && member->sex.toInt() == 1);
            if (!key.empty()) relation->setText(core::Strings::localized(key));
        }
        return cell;
    }
    if (section == subInfoSection && row < static_cast<int>(infoArray.size())) {
        auto cell = table.dequeueReusableCellWithIdentifier("infoCell3");
        if (!cell) {
            auto made = groupedCell("infoCell3");
            auto text = makeLabel({20, 12, 280, 20}, gfx::Font::boldSystemFont(15), wall_palette::kHeaderText);
            text->setNumberOfLines(0);
            text->setLineBreakMode(ui::LineBreakMode::WordWrap);
            text->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
            text->setTag(kTextTag);
            made->contentView()->addSubview(text);
            auto title = makeLabel({20, 12, 280, 20}, gfx::Font::boldSystemFont(15), wall_palette::kInfoTitle);
            title->setBackgroundColor(wall_palette::kInfoRow);
            title->setAutoresizingMask(ui::AutoresizingFlexibleRightMargin | ui::AutoresizingFlexibleBottomMargin);
            title->setTag(kTitleTag);
            made->contentView()->addSubview(title);
            made->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell = made;
        }
        const Place p = placeOf(row, static_cast<int>(infoArray.size()));
        placeBackground(*cell, p);
        auto text = tagged<ui::Label>(*cell, kTextTag);
        auto title = tagged<ui::Label>(*cell, kTitleTag);
        std::string whole = infoArray[row];
        std::string titleText = whole;
        if (auto at = whole.find(kInfoSeparator); at != std::string::npos) {
            titleText = whole.substr(0, at);
            whole.replace(at, 2, " ");
        }
        const double width = textWidth(currentOrientation);
        const double ty = p == Place::Only ? 12 : (p == Place::First ? 14 : (p == Place::Middle ? 12 : 11));
        const double tt = p == Place::Only || p == Place::First ? 15 : 12;
        // The text label keeps its 20 points of height at the row's 44 of creation and grows
        // with the row from there: its lines centre in that height, which puts the title words
        // under the title label that covers them in its own colour. (The row's height is still
        // the one it had when it was last shown; the table gives it this row's.)
        text->setFrame({20, ty, width, cell->contentView()->bounds().height() - 24});
        text->setText(whole);
        title->setText(titleText);
        title->setFrame({20, tt, std::min(320.0, std::ceil(ui::text::lineWidth(titleText, title->font()))), 20});
        return cell;
    }

    auto cell = table.dequeueReusableCellWithIdentifier("goCell2");
    if (!cell) {
        auto made = groupedCell("goCell2");
        auto back = tagged<ui::ImageView>(*made, kBackTag);
        if (gfx::Image image = wall_palette::stretchable("profile_button", 22, 22); !image.isNull()) {
            back->setImage(image);
            back->setHighlightedImage(wall_palette::stretchable("profile_button_pressed", 22, 22));
        } else {
            back->setBackgroundColor(wall_palette::kInfoRow);
            back->setCornerRadius(8);
        }
        auto label = makeLabel({23, 14, 260, 20}, gfx::Font::boldSystemFont(15), wall_palette::kButtonText);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
        label->setTag(kTextTag);
        made->contentView()->addSubview(label);
        cell = made;
    }
    auto label = tagged<ui::Label>(*cell, kTextTag);
    if (ownerGroup_)
        label->setText(tableString(ownerGroup_->type.toString() == "page" ? "Unfollow" : "LeaveGroup"));
    else if (ownerUser_)
        label->setText(tableString(ownerUser_->friendState.toInt() == 3 ? "RemoveFriend" : "RemoveSubscribe"));
    return cell;
}
