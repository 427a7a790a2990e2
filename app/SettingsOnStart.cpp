#include "app/SettingsOnStart.h"

#include "audio/AudioPlayerController.h"
#include "people/ContactsController.h"
#include "shell/SettingsView.h"

namespace app {
namespace {

class InstalledSettingsServices : public SettingsServices {
public:
    void loadUser(std::int64_t uid) override { ContactsController::sharedController()->loadUser(uid); }
    void setProfileImage(const std::string& path) override { ContactsController::sharedController()->setProfileImage(path); }
    void cleanAudioCache() override { AudioPlayerController::sharedController()->cleanCache(); }
};

}  // namespace

void installSettingsServices() { SettingsServices::setShared(std::make_shared<InstalledSettingsServices>()); }

}  // namespace app
