#include "messaging/UploadSequence.h"

bool UploadSequence::start(const Attachments& attachments, IsUpload isUpload) {
    index_ = done_ = total_ = 0;
    for (const auto& a : attachments)
        if (a && isUpload(a->type)) ++total_;
    skipToUpload(attachments, isUpload);
    return index_ < static_cast<int>(attachments.size());
}

bool UploadSequence::next(const Attachments& attachments, IsUpload isUpload) {
    ++done_;
    ++index_;
    skipToUpload(attachments, isUpload);
    return index_ < static_cast<int>(attachments.size());
}

void UploadSequence::rewind(const Attachments& attachments, IsUpload isUpload) {
    index_ = 0;
    skipToUpload(attachments, isUpload);
}

double UploadSequence::progress(double fraction) const {
    if (total_ <= 0) return 0;
    return (static_cast<double>(done_) + fraction) / total_;
}

void UploadSequence::skipToUpload(const Attachments& attachments, IsUpload isUpload) {
    while (index_ < static_cast<int>(attachments.size()) && !isUpload(attachments[index_]->type)) ++index_;
}
