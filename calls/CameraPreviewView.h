#pragma once
// The small picture of the member's own camera on the call screen: the camera's newest picture,
// refreshed a few times a second while the camera runs.
#include <memory>

#include "platform/core/Timer.h"
#include "platform/media/Camera.h"
#include "platform/ui/View.h"

class CameraPreviewView : public ui::View {
public:
    static constexpr double kRefreshInterval = 0.2;

    CameraPreviewView(const gfx::Rect& frame, std::shared_ptr<media::Camera> camera);
    ~CameraPreviewView() override;
    const std::shared_ptr<media::Camera>& camera() const { return camera_; }
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<media::Camera> camera_;
    std::unique_ptr<core::Timer> refresh_;
};
