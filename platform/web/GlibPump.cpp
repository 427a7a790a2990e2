#include "platform/web/GlibPump.h"

#include <glib.h>

#include "platform/core/RunLoop.h"

namespace web {
namespace {

// Often enough for smooth frames and quick navigation answers, rare enough to cost little.
constexpr double kInterval = 1.0 / 200;
constexpr int kMaxDispatchesPerTick = 64;

int holders = 0;
core::RunLoop::TimerId timer = 0;

}  // namespace

void GlibPump::iterate() {
    GMainContext* context = g_main_context_default();
    for (int i = 0; i < kMaxDispatchesPerTick && g_main_context_iteration(context, FALSE); ++i) {
    }
}

void GlibPump::retain() {
    if (holders++ > 0) return;
    timer = core::RunLoop::main().addTimer(kInterval, kInterval, [] { iterate(); });
}

void GlibPump::release() {
    if (holders == 0 || --holders > 0) return;
    core::RunLoop::main().cancelTimer(timer);
    timer = 0;
}

}  // namespace web
