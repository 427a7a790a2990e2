#pragma once
// The engine lives on the main thread's GLib main context; nothing of ours runs that context's
// loop, so this pump iterates it from our main run loop while anyone needs it (a live page).
// No thread of ours is involved.
namespace web {

class GlibPump {
public:
    // Reference counted: the pump runs while at least one holder has started it.
    static void retain();
    static void release();
    // Dispatches whatever the context has ready now (at most a bounded number of sources).
    static void iterate();
};

}  // namespace web
