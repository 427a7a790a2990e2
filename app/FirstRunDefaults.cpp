#include "app/FirstRunDefaults.h"

#include "platform/core/UserDefaults.h"

namespace app {

void writeFirstRunDefaults() {
    auto defaults = core::UserDefaults::standard();
    if (!defaults->objectForKey("vibr").is_null()) return;
    for (const char* key : {"vibr", "sound", "label"}) defaults->setBool(key, true);
    defaults->synchronize();
}

}  // namespace app
