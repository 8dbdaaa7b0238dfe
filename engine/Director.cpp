/*
 * Fits a design area into a window frame and drives the scene stack and the frame loop on top of
 * it. Each change of frame or design size goes through updateDesignResolution, which derives the
 * scales and viewport the conversion methods read. Scene calls edit only the retained stack and
 * set m_sceneChangePending; applyPendingScene later compares the top of the stack with
 * m_runningScene and makes the switch. The running scene has a retain of its own, so it outlives
 * its removal from the stack until that switch.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionManager.h"
#include "engine/AnimationCache.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {
// Rounds a computed design length up to whole points; a float quotient a hair above a whole
// number (960.00006 for 1024 / (768 / 720)) is that number.
float wholePoints(float v) { return std::ceil(v - 1e-3f); }
}  // namespace

// ---------------------------------------------------------------- GLView

GLView* GLView::create(const std::string& viewName) {
    return createInstance<GLView>(viewName, Size(720, 1280));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    float zoom = frameZoomFactor > 0.f ? frameZoomFactor : 1.f;
    return createInstance<GLView>(viewName, Size(rect.size.width * zoom, rect.size.height * zoom));
}

// The policy is still UNKNOWN on a new view, so design points equal frame pixels until
// setDesignResolutionSize is called.
bool GLView::init(const std::string& viewName, const Size& frameSize) {
    m_viewName = viewName;
    setFrameSize(frameSize.width, frameSize.height);
    return true;
}

// The recalculation starts from m_requestedDesignSize, not from the adjusted m_designSize, so
// repeated resizes under FIXED_WIDTH or FIXED_HEIGHT don't build up rounding.
void GLView::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) {
        log("GLView: design resolution %gx%g ignored", width, height);
        return;
    }
    m_requestedDesignSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

// Example with a 720 x 1280 frame and a 720 x 960 design: sx is 1 and sy is 1.333. SHOW_ALL takes
// 1 and leaves bars 160 pixels high; NO_BORDER takes 1.333, so the viewport is 960 wide and starts
// at x = -120; FIXED_HEIGHT keeps 1.333 and narrows the design to 540.
void GLView::updateDesignResolution() {
    const Size& frame = m_frameSize;
    if (m_policy == ResolutionPolicy::UNKNOWN || frame.width <= 0.f || frame.height <= 0.f) {
        // No design resolution: design points are frame pixels.
        m_designSize = m_policy == ResolutionPolicy::UNKNOWN ? frame : m_requestedDesignSize;
        // Scales of 1 keep the divisions in the conversion methods defined when the frame has no
        // area.
        m_scaleX = m_scaleY = 1.f;
        m_viewPort = Rect(0, 0, frame.width, frame.height);
        return;
    }
    m_designSize = m_requestedDesignSize;
    float sx = frame.width / m_designSize.width;
    float sy = frame.height / m_designSize.height;
    switch (m_policy) {
        case ResolutionPolicy::NO_BORDER:
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            m_designSize.width = wholePoints(frame.width / sx);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            m_designSize.height = wholePoints(frame.height / sy);
            break;
        default:
            break;
    }
    m_scaleX = sx;
    m_scaleY = sy;
    float vw = m_designSize.width * sx;
    float vh = m_designSize.height * sy;
    // The viewport is centred, and its origin goes negative when the scaled design is larger than
    // the frame. Rounding up in wholePoints can cause that by a fraction of a pixel.
    m_viewPort = Rect((frame.width - vw) / 2.f, (frame.height - vh) / 2.f, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER)
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    return m_designSize;
}

// Under NO_BORDER the cut is equal on both sides. A 720 x 960 design at scale 1.333 in a 720 x
// 1280 frame shows 540 x 960 points, starting at (90, 0).
Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((m_designSize.width - visible.width) / 2.f, (m_designSize.height - visible.height) / 2.f);
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

// y is flipped first because the viewport is measured from the bottom. In the NO_BORDER example
// above, window pixel (0, 0) becomes (90, 960), the top left of the visible area.
Vec2 GLView::convertFramePointToWorld(const Vec2& framePoint) const {
    float yUp = m_frameSize.height - framePoint.y;
    return Vec2((framePoint.x - m_viewPort.origin.x) / m_scaleX, (yUp - m_viewPort.origin.y) / m_scaleY);
}

// ---------------------------------------------------------------- Director

Director* Director::getInstance() {
    // Lives until the process ends: nodes released at exit still find their scheduler.
    static Director* director = new Director();
    return director;
}

// The first getInstance call runs this and so decides which thread counts as the main one.
Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher()),
      m_mainThread(std::this_thread::get_id()) {}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (m_runningScene || !m_sceneStack.empty()) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    m_sceneStack.push_back(scene);
    m_sceneChangePending = true;
    applyPendingScene();
}

// The new scene is retained before the old top is released, so replacing a scene with itself can't
// destroy it. In that case applyPendingScene finds nothing to switch.
void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    if (m_sceneStack.empty()) {
        m_sceneStack.push_back(scene);
    } else {
        m_sceneStack.back()->release();
        m_sceneStack.back() = scene;
    }
    m_sceneChangePending = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    m_sceneStack.push_back(scene);
    m_sceneChangePending = true;
}

// The last scene stays on the stack and keeps running; only the ended flag changes.
void Director::popScene() {
    if (m_sceneStack.empty()) return;
    if (m_sceneStack.size() == 1) {
        end();
        return;
    }
    m_sceneStack.back()->release();
    m_sceneStack.pop_back();
    m_sceneChangePending = true;
}

void Director::popToRootScene() {
    while (m_sceneStack.size() > 1) {
        m_sceneStack.back()->release();
        m_sceneStack.pop_back();
        m_sceneChangePending = true;
    }
}

void Director::applyPendingScene() {
    if (!m_sceneChangePending) return;
    // Cleared before the callbacks run, so a change requested from onEnter sets it again and is
    // applied next frame.
    m_sceneChangePending = false;
    Scene* next = m_sceneStack.empty() ? nullptr : m_sceneStack.back();
    // A push followed by a pop within one frame ends here, with no exit or enter calls.
    if (next == m_runningScene) return;
    Scene* old = m_runningScene;
    if (old) {
        // The old scene leaves completely before the new one enters.
        old->onExitTransitionDidStart();
        old->onExit();
        // A scene covered by a push is still on the stack and skips cleanup, since it will enter
        // again later.
        if (std::find(m_sceneStack.begin(), m_sceneStack.end(), old) == m_sceneStack.end()) old->cleanup();
    }
    if (next) next->retain();
    m_runningScene = next;
    if (next) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Drops the running reference. A scene that has left the stack may be destroyed here, after
    // the new one has entered.
    if (old) old->release();
}

void Director::setOpenGLView(GLView* view) {
    if (view == m_view) return;
    if (view) view->retain();
    if (m_view) m_view->release();
    m_view = view;
}

Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size::ZERO; }
Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Vec2::ZERO; }
Rect Director::getVisibleRect() const { return m_view ? m_view->getVisibleRect() : Rect::ZERO; }

void Director::setAnimationInterval(float seconds) {
    if (seconds <= 0.f) {
        log("Director: animation interval %g ignored", seconds);
        return;
    }
    m_animationInterval = seconds;
}

// Stopped and paused frames are counted too. The pool is cleared last, so objects autoreleased
// during the frame stay usable until its end.
void Director::mainLoop() {
    ++m_totalFrames;
    if (m_animating) {
        applyPendingScene();
        if (!m_paused) {
            m_scheduler->runFunctionsInMainThread();
            m_scheduler->update(m_animationInterval);
            m_actionManager->update(m_animationInterval);
        }
    }
    AutoreleasePool::getInstance()->clear();
}

// The member is emptied before the releases, so code run by a scene's destructor sees no
// half-released stack.
void Director::releaseStack() {
    std::vector<Scene*> stack;
    stack.swap(m_sceneStack);
    for (Scene* scene : stack) scene->release();
}

void Director::reset() {
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
    }
    // Scenes pushed under the running one are not running; all are cleaned up.
    for (Scene* scene : m_sceneStack) scene->cleanup();
    // With a change pending, the running scene may have left the stack and been missed by the loop
    // above. If it is still there, it gets cleanup a second time.
    if (m_runningScene) m_runningScene->cleanup();
    releaseStack();
    if (Scene* running = m_runningScene) {
        // Cleared before the release, so getRunningScene never returns a scene that is being
        // destroyed here.
        m_runningScene = nullptr;
        running->release();
    }
    m_sceneChangePending = false;
    m_scheduler->clear();
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    // A fresh process has loaded no pictures: a texture, frame or animation kept from before would
    // hide a missing file or a stale size.
    AnimationCache::getInstance()->removeAllAnimations();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    ParticleSystem::purgeFileCache();
    // Releasing may queue more objects (a destructor that autoreleases); drain until empty.
    for (int i = 0; i < 16 && AutoreleasePool::getInstance()->size() > 0; ++i)
        AutoreleasePool::getInstance()->clear();
    setOpenGLView(nullptr);
    m_animationInterval = 1.f / 60.f;
    m_displayStats = false;
    m_animating = true;
    m_paused = false;
    m_ended = false;
    m_totalFrames = 0;
}

}  // namespace engine
