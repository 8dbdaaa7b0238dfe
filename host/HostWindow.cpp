/*
 * Shows the engine's scene in an SDL window and feeds the window's events to the engine. Pumping
 * drains the event queue into one handler, which converts window points to design points and calls
 * the direct input object. Presenting draws the scene with cairo into an off-screen canvas and
 * copies that to the window. Script input is pushed as SDL events and pumped at once, so it takes
 * the same path as a user's. Opening must succeed before anything is shown.
 */
#include "HostWindow.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/IMEDispatcher.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace {
using KeyCode = engine::EventKeyboard::KeyCode;
// Room left around the window for the desktop's own bars.
constexpr double kScreenShare = 0.92;
}  // namespace

HostWindow::~HostWindow() {
    // Goes in the reverse order of creation: canvas, window, then SDL itself.
    releaseCanvas();
    if (m_window) SDL_DestroyWindow(m_window);
#ifndef HOST_SANITIZED
    if (m_sdlStarted) SDL_Quit();
#else
    // SDL_Quit unloads the X11 libraries it opened, and the leak checker at exit could then name
    // none of their frames; the process ends right after this anyway.
    (void)m_sdlStarted;
#endif
}

bool HostWindow::open(const std::string& title, int designWidth, int designHeight, std::string* error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    // Set before the window is made, so that the destructor shuts SDL down even if that step
    // fails.
    m_sdlStarted = true;
    // Shrinks the window to fit the desktop but never enlarges it. A 720 x 1280 design on 1920 x
    // 1040 usable points gives 0.92 * 1040 / 1280 = 0.7475, hence a window of 538 x 957.
    double scale = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0, kScreenShare * usable.w / designWidth, kScreenShare * usable.h / designHeight});
    const int w = std::max(1, static_cast<int>(std::lround(designWidth * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(designHeight * scale)));
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        *error = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    // Used to tell this window's events from others and to stamp the events that scripts push.
    m_windowId = SDL_GetWindowID(m_window);
    // The desktop may grant another size than the one asked for, so the real one is read back.
    SDL_GetWindowSize(m_window, &m_width, &m_height);
    return true;
}

// Stops at the event that closes the window and leaves later ones unhandled. False tells the
// caller to end the run.
bool HostWindow::pump() {
    SDL_Event event;
    while (!m_closed && SDL_PollEvent(&event)) handle(event);
    return !m_closed;
}

void HostWindow::resized() {
    // The stored height is needed for flipping y while there is no view; the view gets the same
    // size so that its port follows the window.
    SDL_GetWindowSize(m_window, &m_width, &m_height);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setFrameSize(static_cast<float>(m_width), static_cast<float>(m_height));
}

engine::Vec2 HostWindow::windowToWorld(int x, int y) const {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Window y grows downwards and world y upwards: y 100 in a window 957 high becomes 857.
    if (!view) return engine::Vec2(static_cast<float>(x), static_cast<float>(m_height - y));
    return view->convertFramePointToWorld(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

// The reverse of windowToWorld, rounded to whole window points, so a round trip can shift a
// position slightly.
void HostWindow::worldToWindow(const engine::Vec2& world, int* x, int* y) const {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) {
        *x = static_cast<int>(std::lround(world.x));
        *y = static_cast<int>(std::lround(m_height - world.y));
        return;
    }
    const engine::Rect& port = view->getViewPortRect();
    // The port's origin is at the bottom left, so y is worked out upwards and flipped at the end.
    // With a port at (40, 0), scale 1 and a frame 1280 high, world (360, 400) lands on window
    // point (400, 880).
    const float yUp = port.origin.y + world.y * view->getScaleY();
    *x = static_cast<int>(std::lround(port.origin.x + world.x * view->getScaleX()));
    *y = static_cast<int>(std::lround(view->getFrameSize().height - yUp));
}

void HostWindow::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            m_closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != m_windowId) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: m_closed = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: resized(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: m_input.background(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: m_input.foreground(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Other buttons are ignored on press and release alike, so a right click cannot end a
            // left drag.
            if (e.button.button != SDL_BUTTON_LEFT) break;
            m_mouseDown = true;
            m_input.touchDown(windowToWorld(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Hovering without the button held is no touch.
            if (m_mouseDown) m_input.touchMove(windowToWorld(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
            m_mouseDown = false;
            m_input.touchUp(windowToWorld(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats on the desktop; the back key of a phone does not.
            if (e.key.repeat) break;
            // Escape and backspace are the keys that reach the engine as keys. Other keys matter
            // through the text events SDL makes of them, except return, which is translated below.
            KeyCode code = KeyCode::KEY_NONE;
            if (e.key.keysym.sym == SDLK_ESCAPE) code = KeyCode::KEY_BACK;
            if (e.key.keysym.sym == SDLK_BACKSPACE) code = KeyCode::KEY_BACKSPACE;
            if (code != KeyCode::KEY_NONE) {
                if (e.type == SDL_KEYDOWN)
                    m_input.keyDown(code);
                else
                    m_input.keyUp(code);
            } else if (e.type == SDL_KEYDOWN &&
                       (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                       engine::IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME()) {
                // The soft keyboard's done key: a text field takes it as the end of the input.
                m_input.insertText("\n");
            }
            break;
        }
        case SDL_TEXTINPUT:
            m_input.insertText(e.text.text);
            break;
        default:
            break;
    }
}

bool HostWindow::ensureCanvas(int w, int h) {
    // The canvas is kept from frame to frame and rebuilt only when the window surface changes
    // size.
    if (m_canvas && cairo_image_surface_get_width(m_canvas) == w && cairo_image_surface_get_height(m_canvas) == h)
        return true;
    releaseCanvas();
    m_canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports failure through the surface's status and not with a null pointer, so the
    // failed surface is released too.
    if (cairo_surface_status(m_canvas) != CAIRO_STATUS_SUCCESS) {
        releaseCanvas();
        return false;
    }
    // cairo's ARGB32 is a native-endian 32-bit word, which is SDL's ARGB8888.
    m_canvasView = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(m_canvas), w, h, 32,
                                                      cairo_image_surface_get_stride(m_canvas),
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!m_canvasView) {
        releaseCanvas();
        return false;
    }
    // Copies the pixels as they are; SDL would otherwise blend a surface that has alpha with what
    // the window showed before.
    SDL_SetSurfaceBlendMode(m_canvasView, SDL_BLENDMODE_NONE);
    return true;
}

void HostWindow::releaseCanvas() {
    // The SDL surface borrows the cairo surface's pixels, so it goes first. Both pointers are
    // cleared, which makes a second call harmless.
    if (m_canvasView) SDL_FreeSurface(m_canvasView);
    m_canvasView = nullptr;
    if (m_canvas) cairo_surface_destroy(m_canvas);
    m_canvas = nullptr;
}

void HostWindow::present() {
    if (!m_window || m_closed) return;
    // Asked for each time because a resize makes the earlier window surface invalid.
    SDL_Surface* screen = SDL_GetWindowSurface(m_window);
    if (!screen || !ensureCanvas(screen->w, screen->h)) return;
    cairo_t* cr = cairo_create(m_canvas);
    // Black covers the bars beside the design area, and the whole window while no scene runs.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    engine::Scene* scene = director->getRunningScene();
    const engine::Size world = director->getWinSize();
    if (view && scene && world.width > 0 && world.height > 0) {
        // The design area lands where the GL view's policy puts it (bottom-left origin in the
        // frame); the window surface may have more pixels than the frame has points.
        const engine::Size frame = view->getFrameSize();
        // Pixels per frame point: a surface 1080 wide for a frame of 540 gives 2. An empty frame
        // falls back to 1 to avoid a division by zero.
        const float kx = frame.width > 0 ? screen->w / frame.width : 1.f;
        const float ky = frame.height > 0 ? screen->h / frame.height : 1.f;
        const engine::Rect& port = view->getViewPortRect();
        // cairo measures y from the top, so the distance above the port is used: a frame 1400 high
        // with a port at y 60 and 1280 high gives 60.
        const engine::Rect device(port.origin.x * kx, (frame.height - port.origin.y - port.size.height) * ky,
                                  port.size.width * kx, port.size.height * ky);
        engine::Renderer renderer(cr, world, device);
        renderer.drawScene(scene);
    }
    cairo_destroy(cr);
    // Finishes cairo's pending drawing before SDL reads the same memory directly.
    cairo_surface_flush(m_canvas);
    SDL_BlitSurface(m_canvasView, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(m_window);
}

// ---- script input through the event queue ----

void HostWindow::pushMouse(unsigned type, const engine::Vec2& world) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    int x = 0, y = 0;
    worldToWindow(world, &x, &y);
    // SDL_Event is a union, so motion and button events must fill their own members.
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = m_windowId;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = m_windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
    // Handles the event before returning, together with real ones already waiting, so the next
    // script step sees its effect.
    pump();
}

void HostWindow::pushKey(unsigned type, int sym, int scancode) {
    SDL_Event e;
    // Zeroing also leaves the repeat mark at 0; the handler would drop the key otherwise.
    SDL_zero(e);
    e.type = type;
    e.key.windowID = m_windowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
    pump();
}

void HostWindow::pushText(const std::string& typed) {
    // A text event holds at most 31 bytes; the pieces end on whole UTF-8 characters.
    constexpr size_t kPiece = sizeof(SDL_TextInputEvent::text) - 1;
    // With three-byte characters a cut at byte 31 falls inside one, so it moves back to 30: 45
    // bytes go out as 30 and 15. The end always lies beyond the start, so even malformed text
    // makes progress.
    for (size_t at = 0; at < typed.size();) {
        size_t end = std::min(typed.size(), at + kPiece);
        while (end < typed.size() && end > at + 1 && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) --end;
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = m_windowId;
        // copy adds no end mark; the zeroed event supplies it.
        typed.copy(e.text.text, end - at, at);
        SDL_PushEvent(&e);
        at = end;
    }
    pump();
}

void HostWindow::pushFocus(int windowEvent) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = m_windowId;
    // Ends in the same focus branch as a real switch, where the input object ignores a repeat.
    e.window.event = static_cast<Uint8>(windowEvent);
    SDL_PushEvent(&e);
    pump();
}

void HostWindow::QueuedInput::touchDown(const engine::Vec2& world) { m_window.pushMouse(SDL_MOUSEBUTTONDOWN, world); }

void HostWindow::QueuedInput::touchMove(const engine::Vec2& world) { m_window.pushMouse(SDL_MOUSEMOTION, world); }

void HostWindow::QueuedInput::touchUp(const engine::Vec2& world) { m_window.pushMouse(SDL_MOUSEBUTTONUP, world); }

void HostWindow::QueuedInput::key(engine::EventKeyboard::KeyCode code) {
    // Any code but the back key is sent as backspace.
    const bool back = code == KeyCode::KEY_BACK;
    const int sym = back ? SDLK_ESCAPE : SDLK_BACKSPACE;
    const int scancode = back ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_BACKSPACE;
    // Press and release are separate events, as from a keyboard, so the input object can pair
    // them.
    m_window.pushKey(SDL_KEYDOWN, sym, scancode);
    m_window.pushKey(SDL_KEYUP, sym, scancode);
}

void HostWindow::QueuedInput::text(const std::string& typed) { m_window.pushText(typed); }

void HostWindow::QueuedInput::background() { m_window.pushFocus(SDL_WINDOWEVENT_FOCUS_LOST); }

void HostWindow::QueuedInput::foreground() { m_window.pushFocus(SDL_WINDOWEVENT_FOCUS_GAINED); }
