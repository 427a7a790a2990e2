#pragma once
// The view of the call screen that shows the peer's video. It keeps only the newest decoded
// picture that the call posted ("callReceivedFrame", on the receive thread) and, while started,
// draws it sixty times a second with OpenGL ES 2 into its own framebuffer: the picture becomes a
// texture that the "ScreenShader" program turns from Y, U, V into colour, scaled to fit the view
// with its aspect kept and centred. The drawing runs off screen on Mesa's surfaceless platform,
// so it needs no display; the view reads the pixels back when it is drawn into the window.
//
// Threads: the frame mutex is the only thing the receive thread touches; everything GL is on
// the main thread with the view's context made current first.
#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "calls/CallVideoFrame.h"
#include "platform/core/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

class VideoRender : public ui::View {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

    // nullptr when GL cannot be had here or the framebuffer is not complete (logged); the call
    // screen then goes without the peer's video.
    static std::shared_ptr<VideoRender> initWithFrame(const gfx::Rect& frame);
    ~VideoRender() override;

    void startRender();
    void stopRender();
    bool isRenderStarted() const { return renderTimer_ != nullptr; }

    // The notification's handler (any thread): keeps the frame, replacing one not drawn yet.
    void callReceivedFrame(const std::shared_ptr<const CallVideoFrame>& frame);
    // The timer's action: draws one picture.
    void RenderThreadProc();

    // The matrix that maps pixel coordinates (origin top left, y down) onto the viewport, in
    // column order.
    static std::array<float, 16> projection(int backingWidth, int backingHeight);
    // The shown picture's size in points after fitting a frame into a view of viewSize.
    static gfx::Size fitFrame(int frameWidth, int frameHeight, gfx::Size viewSize);

    int backingWidth() const { return backingWidth_; }
    int backingHeight() const { return backingHeight_; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    bool hasTexture() const { return texture_ != 0; }
    // Textures made so far: one per new frame, none for a tick that redraws the old one.
    int texturesCreated() const { return texturesCreated_; }
    int picturesDrawn() const { return picturesDrawn_; }
    // The last picture drawn, read back from the framebuffer (RGBA, rows from the top); empty
    // before the first.
    std::vector<std::uint8_t> readPixels();

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    explicit VideoRender(const gfx::Rect& frame);
    bool setUp();
    bool makeCurrent();
    bool loadShaders();
    bool compileShader(GLuint* shader, GLenum type, const std::string& path);
    bool linkProgram(GLuint program);
    void renderTextureFlipVerticalInRect(GLuint texture, bool flip, const gfx::Rect& rect);
    GLuint createRGBATexture(const std::uint8_t* pixels, int width, int height);
    void setUseProgram(GLuint program);
    void setBlendFunc(GLenum sfactor, GLenum dfactor);
    void setFramebuffer(GLuint framebuffer);
    void bindTexture(GLuint texture);

    std::mutex mutex_;
    std::shared_ptr<const CallVideoFrame> packetsQueue_;  // at most one, the newest not drawn

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint renderBuffer_ = 0;
    GLuint frameBuffer_ = 0;
    int backingWidth_ = 0;
    int backingHeight_ = 0;
    GLuint textureProgram_ = 0;
    std::array<GLint, 2> textureUniforms_{-1, -1};
    GLuint texture_ = 0;
    std::unique_ptr<core::Timer> renderTimer_;
    // The last values given to GL, so that a state change is issued only when it differs.
    GLenum blendFuncSFactor_ = 0;
    GLenum blendFuncDFactor_ = 0;
    GLuint currentProgram_ = 0;
    GLuint currentFramebuffer_ = 0;
    GLuint currentTexture_ = 0;
    bool stateKnown_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    double contentScale_ = 1;

    int texturesCreated_ = 0;
    int picturesDrawn_ = 0;
    bool pixelsStale_ = false;
    std::optional<gfx::Image> picture_;
};
