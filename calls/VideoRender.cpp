#include "calls/VideoRender.h"

#include <EGL/eglext.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "calls/CallNotifications.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Resources.h"
#include "platform/ui/Screen.h"

namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// One EGL display for the process, on Mesa's surfaceless platform: no window system needed.
EGLDisplay sharedDisplay() {
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay d = EGL_NO_DISPLAY;
        if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            core::logError("video view: no EGL display on the surfaceless platform");
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

std::optional<std::string> readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

std::shared_ptr<VideoRender> VideoRender::initWithFrame(const gfx::Rect& frame) {
    std::shared_ptr<VideoRender> view(new VideoRender(frame));
    if (!view->setUp()) return nullptr;
    std::weak_ptr<VideoRender> weak = view;
    core::NotificationCenter::defaultCenter().addObserver(view.get(), callnotes::kCallReceivedFrame,
                                                          [weak](const core::Notification& n) {
                                                              auto self = weak.lock();
                                                              auto f = n.objectAs<CallVideoFrame>();
                                                              if (self && f) self->callReceivedFrame(f);
                                                          });
    return view;
}

VideoRender::VideoRender(const gfx::Rect& frame) : ui::View(frame) {}

VideoRender::~VideoRender() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    stopRender();
    if (context_ != EGL_NO_CONTEXT && makeCurrent()) {
        if (textureProgram_) glDeleteProgram(textureProgram_);
        if (renderBuffer_) glDeleteRenderbuffers(1, &renderBuffer_);
        if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
        if (texture_) glDeleteTextures(1, &texture_);
    }
    if (context_ != EGL_NO_CONTEXT) {
        if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
}

bool VideoRender::makeCurrent() {
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

bool VideoRender::setUp() {
    contentScale_ = ui::Screen::mainScreen().scale();
    setBackgroundColor(gfx::Color::clear());

    display_ = sharedDisplay();
    if (display_ == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) {
        core::logError("video view: no OpenGL ES 2 configuration");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT || !makeCurrent()) {
        core::logError("video view: no OpenGL ES 2 context");
        return false;
    }
    loadShaders();

    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
    // The matrix turns y over, so the quads' visible side is the one GL calls back.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glClearColor(0, 0, 0, 0);

    // The colour buffer in the 16-bit format the screen's layer asks for, as large as the view
    // in pixels.
    backingWidth_ = static_cast<int>(std::lround(bounds().size.width * contentScale_));
    backingHeight_ = static_cast<int>(std::lround(bounds().size.height * contentScale_));
    glGenRenderbuffers(1, &renderBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer_);
    if (backingWidth_ > 0 && backingHeight_ > 0)
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, backingWidth_, backingHeight_);
    glGenFramebuffers(1, &frameBuffer_);
    setFramebuffer(frameBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffer_);
    GLint w = 0, h = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    backingWidth_ = w;
    backingHeight_ = h;
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[64];
        std::snprintf(text, sizeof text, "failed to make complete frameBuffer object %x", status);
        core::logError(text);
        return false;
    }

    glViewport(0, 0, backingWidth_, backingHeight_);
    setUseProgram(textureProgram_);
    const auto matrix = projection(backingWidth_, backingHeight_);
    glUniformMatrix4fv(textureUniforms_[0], 1, GL_FALSE, matrix.data());
    glUniform1i(textureUniforms_[1], 0);
    return true;
}

std::array<float, 16> VideoRender::projection(int w, int h) {
    const float fw = w > 0 ? static_cast<float>(w) : 1.f;
    const float fh = h > 0 ? static_cast<float>(h) : 1.f;
    return {2.f / fw, 0, 0, 0, 0, -2.f / fh, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
}

gfx::Size VideoRender::fitFrame(int frameWidth, int frameHeight, gfx::Size view) {
    if (frameWidth <= 0 || frameHeight <= 0) return {0, 0};
    const double scale = std::min(view.width / frameWidth, view.height / frameHeight);
    return {std::trunc(frameWidth * scale), std::trunc(frameHeight * scale)};
}

bool VideoRender::loadShaders() {
    textureProgram_ = glCreateProgram();
    const std::string base = gfx::resourcesDir() + "/shaders/ScreenShader";
    GLuint vertex = 0, fragment = 0;
    const bool vs = compileShader(&vertex, GL_VERTEX_SHADER, base + ".vsh");
    const bool fs = compileShader(&fragment, GL_FRAGMENT_SHADER, base + ".fsh");
    if (vs) glAttachShader(textureProgram_, vertex);
    if (fs) glAttachShader(textureProgram_, fragment);
    glBindAttribLocation(textureProgram_, 0, "aPosition");
    glBindAttribLocation(textureProgram_, 1, "aTexcoord");
    const bool linked = linkProgram(textureProgram_);
    if (!linked) core::logError("video view: the shader program did not link");
    textureUniforms_[0] = glGetUniformLocation(textureProgram_, "uMVPMatrix");
    textureUniforms_[1] = glGetUniformLocation(textureProgram_, "uSampler");
    for (GLuint shader : {vertex, fragment}) {
        if (!shader) continue;
        glDetachShader(textureProgram_, shader);
        glDeleteShader(shader);
    }
    return vs && fs && linked;
}

bool VideoRender::compileShader(GLuint* shader, GLenum type, const std::string& path) {
    auto source = readText(path);
    if (!source) {
        core::logError("Failed to load vertex shader");
        return false;
    }
    *shader = glCreateShader(type);
    const char* text = source->c_str();
    glShaderSource(*shader, 1, &text, nullptr);
    glCompileShader(*shader);
    GLint ok = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(*shader, sizeof log, nullptr, log);
        core::logError(std::string("video view: shader did not compile: ") + log);
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

bool VideoRender::linkProgram(GLuint program) {
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

void VideoRender::callReceivedFrame(const std::shared_ptr<const CallVideoFrame>& frame) {
    std::lock_guard lock(mutex_);
    packetsQueue_ = frame;
}

void VideoRender::startRender() {
    if (renderTimer_) return;
    std::weak_ptr<VideoRender> weak = self<VideoRender>();
    renderTimer_ = core::Timer::scheduled(kFrameInterval, true, [weak] {
        if (auto view = weak.lock()) view->RenderThreadProc();
    });
}

void VideoRender::stopRender() {
    if (renderTimer_) renderTimer_->invalidate();
    renderTimer_.reset();
}

void VideoRender::RenderThreadProc() {
    if (backingWidth_ == 0 || backingHeight_ == 0) return;
    if (!makeCurrent()) return;
    setFramebuffer(frameBuffer_);
    glClear(GL_COLOR_BUFFER_BIT);

    std::shared_ptr<const CallVideoFrame> frame;
    {
        std::lock_guard lock(mutex_);
        frame = std::move(packetsQueue_);
        packetsQueue_.reset();
    }
    const gfx::Size view = bounds().size;
    if (frame && frame->width > 0 && frame->height > 0 &&
        frame->data.size() >= static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 4) {
        if (texture_) {
            if (currentTexture_ == texture_) currentTexture_ = 0;
            glDeleteTextures(1, &texture_);
        }
        texture_ = createRGBATexture(frame->data.data(), frame->width, frame->height);
        const gfx::Size fitted = fitFrame(frame->width, frame->height, view);
        frameWidth_ = static_cast<int>(fitted.width);
        frameHeight_ = static_cast<int>(fitted.height);
    }
    if (texture_) {
        const gfx::Rect rect{{contentScale_ * (view.width - frameWidth_) / 2, contentScale_ * (view.height - frameHeight_) / 2},
                             {contentScale_ * frameWidth_, contentScale_ * frameHeight_}};
        renderTextureFlipVerticalInRect(texture_, false, rect);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer_);
    glFlush();
    ++picturesDrawn_;
    pixelsStale_ = true;
    setNeedsDisplay();
}

void VideoRender::renderTextureFlipVerticalInRect(GLuint texture, bool flip, const gfx::Rect& r) {
    setUseProgram(textureProgram_);
    setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bindTexture(texture);
    const float x = static_cast<float>(r.origin.x), y = static_cast<float>(r.origin.y);
    const float w = static_cast<float>(r.size.width), h = static_cast<float>(r.size.height);
    const GLfloat positions[] = {x, y, x + w, y, x, y + h, x + w, y + h};
    const GLfloat straight[] = {0, 0, 1, 0, 0, 1, 1, 1};
    const GLfloat flipped[] = {0, 1, 1, 1, 0, 0, 1, 0};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, flip ? flipped : straight);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

GLuint VideoRender::createRGBATexture(const std::uint8_t* pixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    bindTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    ++texturesCreated_;
    return texture;
}

void VideoRender::setUseProgram(GLuint program) {
    if (currentProgram_ == program && stateKnown_) return;
    glUseProgram(program);
    currentProgram_ = program;
    stateKnown_ = true;
}

void VideoRender::setBlendFunc(GLenum s, GLenum d) {
    if (s == blendFuncSFactor_ && d == blendFuncDFactor_) return;
    glBlendFunc(s, d);
    blendFuncSFactor_ = s;
    blendFuncDFactor_ = d;
}

void VideoRender::setFramebuffer(GLuint framebuffer) {
    if (framebuffer == currentFramebuffer_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    currentFramebuffer_ = framebuffer;
}

void VideoRender::bindTexture(GLuint texture) {
    if (texture == currentTexture_) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    currentTexture_ = texture;
}

std::vector<std::uint8_t> VideoRender::readPixels() {
    std::vector<std::uint8_t> out;
    if (picturesDrawn_ == 0 || backingWidth_ == 0 || backingHeight_ == 0 || !makeCurrent()) return out;
    setFramebuffer(frameBuffer_);
    const auto w = static_cast<std::size_t>(backingWidth_), h = static_cast<std::size_t>(backingHeight_);
    std::vector<std::uint8_t> raw(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, backingWidth_, backingHeight_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom.
    out.resize(raw.size());
    for (std::size_t row = 0; row < h; ++row)
        std::copy_n(raw.data() + (h - 1 - row) * w * 4, w * 4, out.data() + row * w * 4);
    return out;
}

void VideoRender::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (pixelsStale_) {
        pixelsStale_ = false;
        const auto rgba = readPixels();
        if (!rgba.empty()) {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, backingWidth_, backingHeight_);
            cairo_surface_flush(surface);
            auto* dst = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < backingHeight_; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(dst + y * stride);
                for (int x = 0; x < backingWidth_; ++x) {
                    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * backingWidth_ + x) * 4;
                    // The 16-bit colour buffer has no alpha: whatever was drawn is opaque and
                    // the cleared rest is the clear colour's transparent black.
                    const bool drawn = p[0] | p[1] | p[2];
                    row[x] = drawn ? (0xffu << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2] : 0;
                }
            }
            cairo_surface_mark_dirty(surface);
            picture_ = gfx::Image::fromSurface(surface, contentScale_);
            cairo_surface_destroy(surface);
        }
    }
    if (picture_) context.drawImage(*picture_, bounds());
}
