#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

struct Platform::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlBackend* gl = nullptr;  // owned by render
    std::unique_ptr<RenderSystem> render;
    bool videoStarted = false;
    int areaX = 0, areaY = 0;
    float pixelsPerPoint = 1;
    int windowHeight = 0, drawableHeight = 0;
};

Platform& Platform::Instance() {
    static Platform platform;
    return platform;
}

Platform::Platform() : impl_(std::make_unique<Impl>()) {}
Platform::~Platform() = default;

namespace {

bool Fail(const std::string& what) {
    std::fprintf(stderr, "quobble: %s\n", what.c_str());
    return false;
}

// A 3.3 core context or an ES 3.0 one (the phones' API, and some drivers offer only that),
// the preferred kind first.
SDL_GLContext CreateContext(SDL_Window* window, bool preferGles, bool& gles) {
    for (const bool es : {preferGles, !preferGles}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        if (SDL_GLContext c = SDL_GL_CreateContext(window)) {
            gles = es;
            return c;
        }
    }
    return nullptr;
}

}  // namespace

bool Platform::Init(const PlatformOptions& options) {
    if (initialized_) Shutdown();
    options_ = options;
    quit_ = false;
    if (options.width <= 0 || options.height <= 0) return Fail("the window size must be positive");
#ifdef __EMSCRIPTEN__
    options_.preferGles = true;  // WebGL 2 is OpenGL ES 3.0
#endif
    if (options.headless) {
        if (!options.screenshotPath.empty()) return Fail("--screenshot needs a GPU: run without --headless (SDL_VIDEODRIVER=offscreen needs no display)");
        impl_->render = RenderSystem::CreateNull();
        impl_->render->Install();
        initialized_ = true;
        return true;
    }

#ifndef __EMSCRIPTEN__
    // Without a GPU, Mesa's software renderer starts a drawing thread per core, and at our frame
    // sizes their hand-offs cost more than the drawing: on a 15-core machine the board screen took
    // 1.4 cores with one per core and 0.4 with two. A value set by the user wins; GPU drivers
    // ignore it.
    setenv("LP_NUM_THREADS", "2", 0);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(std::string("cannot open a window: ") + SDL_GetError());
    impl_->videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Some backends pick the GL library when the window is made: say which kind comes first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options_.preferGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
    if (!impl_->window) {
        Shutdown();
        return Fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    bool gles = false;
    impl_->context = CreateContext(impl_->window, options_.preferGles, gles);
    if (!impl_->context) {
        const std::string error = SDL_GetError();
        Shutdown();
        return Fail("no OpenGL 3.3 or OpenGL ES 3.0 context: " + error);
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
#ifndef __EMSCRIPTEN__
    // Refused under some servers, or accepted and not waited for: the pacer's timer then holds the rate.
    // (In the browser the animation frames pace the loop.)
    SDL_GL_SetSwapInterval(options.vsync && options.fps == 0 ? 1 : 0);
#endif
#ifdef __EMSCRIPTEN__
    // The page's canvas keeps an undrawn frame by itself, and a phone's GPU fills it.
    const bool keepFrame = false;
#else
    // A desktop with no GPU draws on the CPU: redrawing only what changed is the saving there.
    const bool keepFrame = true;
#endif
    std::unique_ptr<GlBackend> backend = GlBackend::Create(gles, keepFrame);
    if (!backend) {
        Shutdown();
        return Fail("the renderer cannot start (see the log above)");
    }
    impl_->gl = backend.get();
    impl_->render = std::make_unique<RenderSystem>(std::move(backend));
    impl_->render->Install();
    initialized_ = true;
    UpdateScreenArea();
    SetUpPacing();
    Input::SetScreenMapping([this](glm::vec2 p) { return WindowToScreen(p); },
                            [this](glm::vec2 p) { return NormalizedWindowToScreen(p); });
    if (options.audio) AudioSystem::Instance().OpenDevice();  // without one the game runs silent
    LogInfo(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Platform::UpdateScreenArea() {
    if (!impl_->window) return;
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    if (w <= 0 || h <= 0) return;
    // The largest 9:16 area in the middle of the drawable.
    int areaW = w, areaH = h;
    if (static_cast<int64_t>(w) * 16 > static_cast<int64_t>(h) * 9) areaW = std::max(1, h * 9 / 16);
    else areaH = std::max(1, w * 16 / 9);
    impl_->areaX = (w - areaW) / 2;
    impl_->areaY = (h - areaH) / 2;
    impl_->pixelsPerPoint = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    impl_->windowHeight = wh;
    impl_->drawableHeight = h;
    Screen::width = areaW;
    Screen::height = areaH;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::dpi = ddpi * impl_->pixelsPerPoint;
    if (impl_->gl) impl_->gl->SetTarget(w, h, impl_->areaX, impl_->areaY);
}

void Platform::SetUpPacing() {
    using namespace std::chrono;
    int rate = options_.fps;
    SDL_DisplayMode mode;
    if (rate == 0 && SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(impl_->window)), &mode) == 0)
        rate = mode.refresh_rate;
    if (rate <= 0) rate = 60;
    visibleInterval_ = duration_cast<FramePacer::Clock::duration>(duration<double>(1.0 / rate));
    pacer_.SetInterval(visibleInterval_);
}

bool Platform::WindowVisible() const {
    return impl_->window && !(SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

glm::vec2 Platform::WindowToScreen(glm::vec2 p) const {
    if (!impl_->window) return {p.x, static_cast<float>(Screen::height) - p.y};
    const float k = impl_->pixelsPerPoint;
    return {p.x * k - static_cast<float>(impl_->areaX),
            static_cast<float>(impl_->drawableHeight) - p.y * k - static_cast<float>(impl_->areaY)};
}

glm::vec2 Platform::NormalizedWindowToScreen(glm::vec2 n) const {
    if (!impl_->window) return {n.x * static_cast<float>(Screen::width), (1 - n.y) * static_cast<float>(Screen::height)};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    return WindowToScreen({n.x * static_cast<float>(ww), n.y * static_cast<float>(wh)});
}

glm::vec2 Platform::ScreenToWindow(glm::vec2 s) const {
    if (!impl_->window) return {s.x, static_cast<float>(Screen::height) - s.y};
    const float k = impl_->pixelsPerPoint;
    return {(s.x + static_cast<float>(impl_->areaX)) / k,
            (static_cast<float>(impl_->drawableHeight) - s.y - static_cast<float>(impl_->areaY)) / k};
}

std::vector<float> Platform::TakeFrameWorkTimes() { return std::exchange(frameWorkMs_, {}); }

bool Platform::PumpEvents() {
    if (!impl_->window) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenArea();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                impl_->render->Redraw();
#ifdef __EMSCRIPTEN__
            // A hidden tab is a suspended app: the game and its sound stand still, and on return
            // the game goes on from the same moment, with no jump.
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                hidden_ = e.window.event == SDL_WINDOWEVENT_HIDDEN;
                if (AudioSystem::Exists()) AudioSystem::Instance().SetDevicePaused(hidden_);
                loop_.last = SDL_GetPerformanceCounter();
            }
#endif
            break;
        case SDL_TEXTINPUT:
            ui::EventSystem::Instance().SubmitText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) ui::EventSystem::Instance().SubmitBackspace();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) ui::EventSystem::Instance().SubmitEnter();
            break;
        default:
            break;
        }
        Input::HandleSdlEvent(e);
    }
    return true;
}

void Platform::Frame(float dt) {
    const bool visible = !impl_->window || WindowVisible();
    impl_->render->SetDrawing(visible);
    Engine::Instance().Step(dt);
    // A frame that matched the one on screen was not drawn: the window keeps showing it.
    if (impl_->window && visible && impl_->render->drewLastFrame()) SDL_GL_SwapWindow(impl_->window);
}

int Platform::Run() {
    if (!initialized_) return 1;
    loop_ = LoopState{};
    loop_.last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser calls the frame on its animation frames; the page never blocks. This call does
    // not return: the loop ends with the page.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* platform = static_cast<Platform*>(self);
            const double start = emscripten_get_now();
            const bool more = platform->LoopFrame();
            if (platform->frameWorkMs_.size() < 100000)
                platform->frameWorkMs_.push_back(static_cast<float>(emscripten_get_now() - start));
            if (!more) {
                emscripten_cancel_main_loop();
                platform->EndLoop();
            }
        },
        this, 0, 1);
    return 0;
#else
    while (LoopFrame()) {
    }
    return EndLoop();
#endif
}

bool Platform::LoopFrame() {
    if (quit_) return false;
    const auto frameStart = FramePacer::Clock::now();
    if (!PumpEvents()) return false;
    if (hidden_) return true;
    const int frame = ++loop_.frame;
    const bool capture = !options_.screenshotPath.empty();
    // Headless runs and screenshots step a fixed time, so the same run gives the same frames, and
    // run as fast as they can.
    const bool fixedStep = options_.headless || capture;
    const uint64_t now = SDL_GetPerformanceCounter();
    const float dt = fixedStep ? options_.headlessFrameTime
                               : static_cast<float>((now - loop_.last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    loop_.last = now;
    const bool captureNow = capture && frame >= options_.screenshotFrame;
    if (captureNow) impl_->render->CaptureScreenshot(options_.screenshotPath);
    Frame(dt);
    if (captureNow) {
        if (impl_->render->lastCaptureWritten()) {
            LogInfo("Screenshot of frame " + std::to_string(frame) + " written to " + options_.screenshotPath);
        } else {
            std::fprintf(stderr, "quobble: could not write the screenshot %s\n", options_.screenshotPath.c_str());
            loop_.exitCode = 1;
        }
        return false;
    }
    if (options_.maxFrames > 0 && frame >= options_.maxFrames) return false;
#ifndef __EMSCRIPTEN__
    if (!fixedStep) {
        // Nobody sees a hidden window: a few steps a second keep the world going.
        pacer_.SetInterval(WindowVisible() ? visibleInterval_ : std::chrono::milliseconds(100));
        pacer_.Wait(frameStart);
    }
#else
    (void)frameStart;
#endif
    return !quit_;
}

int Platform::EndLoop() {
    // Tear the world down while the services it talks to still stand: at process exit their
    // statics may go before the engine's.
    Engine::Instance().Reset();
    return loop_.exitCode;
}

void Platform::Shutdown() {
    Input::SetScreenMapping(nullptr, nullptr);
    if (AudioSystem::Exists()) AudioSystem::Instance().CloseDevice();
    impl_->render.reset();
    impl_->gl = nullptr;
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->context = nullptr;
    impl_->window = nullptr;
    if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    impl_->videoStarted = false;
    initialized_ = false;
    // Headless runs work at the reference size.
    Screen::width = 1080;
    Screen::height = 1920;
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    const auto parse = [](std::string_view part, int& out) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && out > 0 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!parse(text.substr(0, x), w) || !parse(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
