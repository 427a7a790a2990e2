#include "platform/ui/Snapshot.h"

#include "platform/gfx/Context.h"
#include "platform/ui/View.h"

namespace ui {

gfx::Image snapshotImage(View& view, double scale) {
    gfx::Context context(view.bounds().size, scale);
    view.renderInContext(context);
    return context.makeImage();
}

bool writeSnapshot(View& view, const std::string& path, double scale, std::string* error) {
    return snapshotImage(view, scale).writePNG(path, error);
}

}  // namespace ui
