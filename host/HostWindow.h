#pragma once
// The desktop window: SDL2 for the window and its events, cairo for the pixels. The GL view's
// frame is the window's size; each frame the running scene is drawn where the GL view's policy
// puts the design area. Mouse press, motion and release are one touch; Escape and Backspace are
// the back key and backspace; focus lost and regained send the app to the background and back.
#include <string>

#include "EngineInput.h"
#include "Script.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;
typedef struct _cairo_surface cairo_surface_t;

class HostWindow {
public:
    explicit HostWindow(EngineInput& input) : m_input(input) {}
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The design size scaled to fit the screen; false (reason in *error) when no window can open.
    bool open(const std::string& title, int designWidth, int designHeight, std::string* error);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Handles the waiting events; false once the window was closed.
    bool pump();
    bool closed() const { return m_closed; }
    // Draws the running scene and shows it.
    void present();

    // Window pixel (top left origin) of a design point, through the GL view.
    void worldToWindow(const engine::Vec2& world, int* x, int* y) const;

    // Script input that travels through the window's event queue like the user's own.
    class QueuedInput : public ScriptInput {
    public:
        explicit QueuedInput(HostWindow& window) : m_window(window) {}
        void touchDown(const engine::Vec2& world) override;
        void touchMove(const engine::Vec2& world) override;
        void touchUp(const engine::Vec2& world) override;
        void key(engine::EventKeyboard::KeyCode code) override;
        void text(const std::string& typed) override;
        void background() override;
        void foreground() override;

    private:
        HostWindow& m_window;
    };

private:
    void handle(const SDL_Event& event);
    void resized();
    engine::Vec2 windowToWorld(int x, int y) const;
    void pushMouse(unsigned type, const engine::Vec2& world);
    void pushKey(unsigned type, int sym, int scancode);
    void pushText(const std::string& typed);
    void pushFocus(int windowEvent);
    bool ensureCanvas(int w, int h);
    void releaseCanvas();

    EngineInput& m_input;
    SDL_Window* m_window = nullptr;
    unsigned m_windowId = 0;
    bool m_sdlStarted = false;
    bool m_closed = false;
    bool m_mouseDown = false;
    bool m_backspaceAsKey = false;
    int m_width = 0, m_height = 0;
    cairo_surface_t* m_canvas = nullptr;  // the frame's pixels, blitted into the window
    SDL_Surface* m_canvasView = nullptr;  // the same pixels as an SDL surface
};
