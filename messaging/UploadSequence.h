#pragma once
// The order in which a composer uploads the new photos and videos among its attachments before
// it sends: one at a time in the strip's order, passing over the attachments that need no
// upload, and how much of the whole is done. The composer says, at each step, which kinds of
// attachment it uploads.
// Main thread only.
#include <memory>
#include <vector>

#include "SDK/model/TamorAttachmentObject.h"

class UploadSequence {
public:
    using Attachments = std::vector<std::shared_ptr<TamorAttachmentObject>>;
    using IsUpload = bool (*)(TamorAttachmentObjectType);

    // Counts the uploads, none done yet, and moves to the first; answers whether there is one.
    bool start(const Attachments& attachments, IsUpload isUpload);
    // The current upload is done: moves to the next; answers whether one is left.
    bool next(const Attachments& attachments, IsUpload isUpload);
    // After a failure: back at the first upload, for a send that starts over.
    void rewind(const Attachments& attachments, IsUpload isUpload);

    // The attachment being uploaded (the list's size once none is left).
    int index() const { return index_; }
    // How many of the attachments are uploaded.
    int total() const { return total_; }
    // The share of the uploads done, `fraction` of the current one included; 0 with none.
    double progress(double fraction = 0) const;

private:
    void skipToUpload(const Attachments& attachments, IsUpload isUpload);

    int index_ = 0;
    int done_ = 0;
    int total_ = 0;
};
