#pragma once
// What the post, comment and feedback cells share when they lay themselves out: the column
// widths of the device, the attachment block (photos first, then the rest one under another,
// each kind with its fixed frame) and the plain measuring of a short text.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/gfx/Font.h"

class TamorAttachment;

namespace model {

// The widths of the feed column, portrait and landscape: a tablet's panes are 480 both ways;
// a phone is its screen's short side upright and its long side on its side.
struct ColumnWidths {
    float portrait = 0;
    float landscape = 0;
};
ColumnWidths feedColumnWidths();

// The text width of the narrow cells (comments, feedback, friend requests): 414 on a tablet,
// 254 / long side − 66 on a phone.
ColumnWidths narrowTextWidths();

bool isPhotoAttachment(const TamorAttachment& a);
bool hasPhotoAttachment(const TamorList<TamorAttachment>& list);

// The height an attachment of one of the listed kinds takes below the text (its frame is set to
// (0, 0, width, height)), or nothing when the cell does not show that kind.
struct AttachmentFrame {
    bool shown = false;
    float width = 0;
    float height = 0;
};
using AttachmentSizer = std::function<AttachmentFrame(TamorAttachment&)>;

// Moves the photos to the front (both orders kept), lays them out as a mosaic in the device's
// box, gives every other attachment its frame from the sizer, and returns the block's height:
// the frames stacked with 6 points between them and between the mosaic and the rest, and
// 4 under a lone mosaic when there is no text above it.
float layoutAttachmentBlock(TamorList<TamorAttachment>& attachments, const AttachmentSizer& sizer, bool noTextAbove);

// The size a plain text takes in the font within the width and height, wrapping at word
// boundaries; rounded up to whole points. Zero for an empty text.
struct TextSize {
    float width = 0;
    float height = 0;
};
TextSize sizeWithFont(std::string_view text, const gfx::Font& font, float maxWidth, float maxHeight = 9999);

}  // namespace model
