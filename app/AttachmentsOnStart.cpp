#include "app/AttachmentsOnStart.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "platform/core/Log.h"
#include "platform/ui/Snapshot.h"
#include "views/ChatAttachView.h"

namespace app {

namespace {

std::shared_ptr<ui::View>& shownBlock() {
    static std::shared_ptr<ui::View> root;
    return root;
}

void showAttachments(const TamorMessage& message) {
    // The width the model laid the mosaic out for, and the bubble's height.
    const double width = message.maxTextWidth() + 6;
    const double height = message.sizePortrait.height;
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, width + 20, height + 20});
    root->setBackgroundColor(gfx::Color::white());
    auto block = std::make_shared<ChatAttachView>(ui::Rect{10, 10, width, height});
    root->addSubview(block);
    block->setAttachments(message.attachments);
    block->buildAttachments();
    shownBlock() = root;
    core::logInfo("attachments: message " + message.mid.toString() + " shows " +
                  std::to_string(message.attachments->size()) + " in " + std::to_string(block->subviews().size()) +
                  " views");
}

}  // namespace

void loadAttachmentsOnStart() {
    auto request = std::make_shared<messages_get_req>();
    request->count = 50;
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<messages_get_res>();
        if (answer && answer->messages) {
            for (const auto& m : *answer->messages) {
                if (m && m->attachments && !m->attachments->empty()) return showAttachments(*m);
            }
        }
        core::logWarning("attachments: no message with attachments in the inbox");
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error& e) {
        core::logWarning("attachments: " + e.localizedDescription());
    });
    TamorAPIController::Instance()->sendRequest(request);
}

std::shared_ptr<ui::View> attachmentsBlock() { return shownBlock(); }

void writeAttachmentsSnapshot(const std::string& folder) {
    auto& root = shownBlock();
    if (!root) return;
    root->layoutIfNeeded();
    std::string error;
    const std::string path = folder + "/message-attachments.png";
    if (!ui::writeSnapshot(*root, path, 2, &error)) core::logError("attachments: " + error);
    root.reset();
}

}  // namespace app
