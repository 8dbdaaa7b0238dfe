#pragma once
// The director: the scene stack, the window, and the frame loop.
//
// One frame (mainLoop):
//   1. a pending scene change takes effect: the old scene gets onExitTransitionDidStart and
//      onExit (and cleanup when it left the stack), then the new one onEnter and
//      onEnterTransitionDidFinish;
//   2. the functions handed to the main thread;
//   3. the scheduler: per-frame updates, then timers;
//   4. the actions;
//   5. the autorelease pool is drained.
// The frame's dt is always the animation interval; nothing here reads the wall clock.
// While paused, steps 2-4 are skipped (scene changes and input still happen). While the
// animation is stopped (app in the background), a frame only drains the pool: nothing runs,
// not even the main-thread queue, until startAnimation.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The whole design area is stretched to the frame; x and y scales differ.
    EXACT_FIT,
    // The design area fills the frame with one scale; what sticks out is cut off.
    NO_BORDER,
    // The whole design area is shown with one scale; bars fill the rest.
    SHOW_ALL,
    // The design height fills the frame; the design width follows the frame's shape.
    FIXED_HEIGHT,
    // The design width fills the frame; the design height follows the frame's shape.
    FIXED_WIDTH,
    UNKNOWN,
};

// The window stand-in: a frame size in pixels, the design resolution and its policy.
class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);  // frame 720 x 1280
    static GLView* createWithRect(const std::string& viewName, const Rect& rect,
                                  float frameZoomFactor = 1.f);
    bool init(const std::string& viewName, const Size& frameSize);

    const std::string& getViewName() const { return m_viewName; }
    void setFrameSize(float width, float height);  // keeps the design resolution, re-applied
    const Size& getFrameSize() const { return m_frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (fixed width / height change one side).
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Where the design area lands in the frame, in pixels (bottom-left origin).
    const Rect& getViewPortRect() const { return m_viewPort; }
    // The part of the design area that is on screen, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;
    // A window pixel (origin top left, y down) to a design point (origin bottom left).
    Vec2 convertFramePointToWorld(const Vec2& framePoint) const;
    bool isOpenGLReady() const { return true; }

private:
    void updateDesignResolution();

    std::string m_viewName;
    Size m_frameSize;
    Size m_requestedDesignSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    Rect m_viewPort;
};

class Director {
public:
    static Director* getInstance();

    // ---- scenes ----
    // Starts the first scene at once (it enters before this returns).
    void runWithScene(Scene* scene);
    // The next three take effect at the start of the next frame.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();  // with one scene on the stack: end()
    void popToRootScene();
    // The scene that has entered and runs (a pending change shows from the next frame).
    Scene* getRunningScene() const { return m_runningScene; }
    // A scene was replaced, pushed or popped and takes over at the start of the next frame.
    bool isSceneChangePending() const { return m_sceneChangePending; }
    size_t getSceneCount() const { return m_sceneStack.size(); }

    // ---- window ----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }
    // The design size (the frame size without a design resolution); zero without a view.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;

    // ---- the loop ----
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return m_animationInterval; }
    float getDeltaTime() const { return m_animationInterval; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    // Asks the host to close: sets the flag; the host and tests read isEnded().
    void end() { m_ended = true; }
    bool isEnded() const { return m_ended; }
    // One frame (see the file comment). The host calls it once per animation interval.
    void mainLoop();
    // Frames run since start (or the last reset).
    unsigned long long getTotalFrames() const { return m_totalFrames; }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

    // The thread that made the director: the main thread.
    std::thread::id getMainThreadId() const { return m_mainThread; }
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    // Back to the state of a fresh process (tests): the running scene exits and is cleaned up,
    // every scene, schedule, action, listener, queued function and the view are dropped, the
    // picture caches (textures, sprite frames, animations) are emptied, the pool is drained and
    // the settings return to their defaults.
    void reset();

private:
    Director();
    ~Director() = delete;  // lives until the process ends
    void applyPendingScene();
    void releaseStack();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    std::vector<Scene*> m_sceneStack;  // retained
    Scene* m_runningScene = nullptr;   // retained
    bool m_sceneChangePending = false;
    GLView* m_view = nullptr;          // retained
    float m_animationInterval = 1.f / 60.f;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_paused = false;
    bool m_ended = false;
    unsigned long long m_totalFrames = 0;
    std::thread::id m_mainThread;
};

}  // namespace engine
