#pragma once
// With --snapshots: after sign-in, the newest message of the inbox that carries attachments is
// laid out in an attachment block, and at exit the block is drawn to
// "message-attachments.png" in the snapshots folder (its pictures as far as they have loaded).
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace app {

void loadAttachmentsOnStart();
// The block laid out once the message arrived (on white, with a margin), or null.
std::shared_ptr<ui::View> attachmentsBlock();
void writeAttachmentsSnapshot(const std::string& folder);

}  // namespace app
