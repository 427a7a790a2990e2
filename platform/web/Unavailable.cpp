// Built when the engine's development packages are missing: pages show as text.
#include "platform/core/Log.h"
#include "platform/web/Engine.h"
#include "platform/web/EnginePage.h"
#include "platform/web/GlibPump.h"

namespace web {

void Engine::enable() {}
bool Engine::enabled() { return false; }
bool Engine::available() {
    static bool said = false;
    if (!said) core::logWarning("web: this build has no web engine; pages show as text");
    said = true;
    return false;
}
std::string Engine::unavailableReason() { return "built without the web engine"; }
std::unique_ptr<EnginePage> EnginePage::create(PageClient&, int, int, double) {
    Engine::available();
    return nullptr;
}
void GlibPump::retain() {}
void GlibPump::release() {}
void GlibPump::iterate() {}

}  // namespace web
