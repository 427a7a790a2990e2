#pragma once
// What the attachment views need of the messaging engine: the view a link or attachment was
// tapped in (the tablet opens the screen next to the pane holding it) and the openers of
// linked content. The engine installs itself; with none installed a tap does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "SDK/model/TamorValue.h"
#include "SDK/text/FastAttributedStringCustomLink.h"
#include "platform/core/Seam.h"
#include "views/InstalledService.h"

class TamorAudio;
class TamorPost;
namespace ui {
class View;
}

class AttachmentEngine : public InstalledService<AttachmentEngine> {
public:
    virtual ~AttachmentEngine() = default;

    virtual void setShowFromView(const std::shared_ptr<ui::View>& view) = 0;
    virtual void processLink(const FastAttributedStringCustomLink& link) = 0;
    // videoId: "<owner_id>_<vid>".
    virtual void showVideoAccessKey(const std::string& videoId, const TamorValue& accessKey) = 0;
    virtual void showUser(std::int64_t uid) = 0;
    virtual void showWallPostWithPidWithOwnerOrPostObject(const TamorValue& pid, const TamorValue& owner,
                                                          const std::shared_ptr<TamorPost>& post) = 0;
    virtual void showNoteWithOwner(const TamorValue& nid, const TamorValue& owner) = 0;
    virtual void showPageWithGidAndTitle(const TamorValue& pid, const TamorValue& gid, const TamorValue& title) = 0;
    // Tracks without an address: ids are "<owner_id>_<aid>" joined by ","; the engine fetches
    // their addresses and starts the player at the track with aid playNum.
    virtual void showAudioWithOwnerAndPlayNumAndArray(const std::string& ids, const TamorValue& owner,
                                                      std::int64_t playNum,
                                                      const std::map<std::string, std::shared_ptr<TamorAudio>>& byAid) = 0;
};

inline const core::Seam attachmentEngineSeam{"AttachmentEngine", [] { return AttachmentEngine::shared() != nullptr; }};
