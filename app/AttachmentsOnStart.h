#pragma once
// With --snapshots: after sign-in, the newest message of the inbox that carries attachments is
// laid out in an attachment block, and at exit the block is drawn to
// "message-attachments.png" in the snapshots folder (its pictures as far as they have loaded).
#include <string>

namespace app {

void loadAttachmentsOnStart();
void writeAttachmentsSnapshot(const std::string& folder);

}  // namespace app
