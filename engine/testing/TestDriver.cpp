/*
 * Puts the engine under a test's control by working directly on its singletons. Both constructors
 * go through setUp, which resets the engine, gives it a temporary writable folder if asked, and
 * installs a new view. Frames then run through step, which calls the director's main loop, and
 * input goes straight to the event dispatcher without waiting for a frame. The one thing a driver
 * holds itself is the folder path; the rest is shared, so creating or destroying a second driver
 * resets the engine under the first.
 */
#include "engine/testing/TestDriver.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

namespace engine {
namespace testing {
namespace {

// Makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or empty. The
// result ends in '/', and is an empty string when the folder could not be made.
std::string makeTemporaryFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/game-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy of
    // the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return std::string();
    return std::string(buf.data()) + "/";
}

// Writes the node's line, then recurses, so a parent comes before its subtree. A hidden node of
// class Node named hud at depth 1, with no tag and nothing from describe, gives two spaces, then
// Node "hud" (10, 20.5) hidden.
void dumpNode(const Node* node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node->getClassName();
    if (!node->getName().empty()) out += " \"" + node->getName() + "\"";
    if (node->getTag() != Node::INVALID_TAG) out += " #" + std::to_string(node->getTag());
    char pos[64];
    snprintf(pos, sizeof pos, " (%g, %g)", node->getPositionX(), node->getPositionY());
    out += pos;
    if (!node->isVisible()) out += " hidden";
    std::string extra = node->describe();
    if (!extra.empty()) out += " " + extra;
    out += "\n";
    for (const Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

}  // namespace

TestDriver::TestDriver() { setUp(DriverOptions()); }

TestDriver::TestDriver(const DriverOptions& options) { setUp(options); }

void TestDriver::setUp(const DriverOptions& options) {
    resetEngine();
    Log::setEcho(options.logEcho);
    // Cleared after the reset, so anything logged during the reset is gone before the test reads
    // the log.
    Log::clear();
    if (options.temporaryWritable) {
        m_writable = makeTemporaryFolder();
        // If the folder could not be made, the writable path stays as it was and the destructor
        // has nothing to remove.
        if (!m_writable.empty()) FileUtils::getInstance()->setWritablePath(m_writable);
    }
    // The settings store follows the (new) writable folder.
    UserDefault::getInstance()->setFilePath("");
    GLView* view = GLView::createWithRect("test", Rect(0, 0, options.frameSize.width, options.frameSize.height));
    view->setDesignResolutionSize(options.designSize.width, options.designSize.height, options.policy);
    Director::getInstance()->setOpenGLView(view);
}

TestDriver::~TestDriver() {
    resetEngine();
    // Closed before the folder is deleted, because the store's file may lie in it.
    UserDefault::getInstance()->close();
    if (!m_writable.empty()) {
        std::error_code ec;
        // With ec, file system errors are reported instead of thrown; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(m_writable, ec);
    }
    Log::setEcho(true);
}

void TestDriver::resetEngine() {
    Director::getInstance()->reset();
    AudioEngine::getInstance()->reset();
    FileUtils::getInstance()->setSearchPaths({});
}

void TestDriver::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
        return;
    }
    director->replaceScene(scene);
    step(1);
}

Scene* TestDriver::runningScene() const { return Director::getInstance()->getRunningScene(); }

void TestDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
}

// At an interval of 0.1 s, 0.25 s gives ceil(2.499), so 3 frames. Zero or negative time runs none.
void TestDriver::advance(float seconds) {
    float interval = Director::getInstance()->getAnimationInterval();
    // A hair under whole frames counts as whole: 1 s at 1/60 is 60 frames, not 61.
    int frames = static_cast<int>(std::ceil(seconds / interval - 1e-3));
    step(frames > 0 ? frames : 0);
}

bool TestDriver::touchDown(const Vec2& worldPoint, int touchId) {
    return Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touchId, worldPoint);
}

void TestDriver::touchMove(const Vec2& worldPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(touchId, worldPoint);
}

void TestDriver::touchUp(const Vec2& worldPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(touchId, worldPoint);
}

void TestDriver::touchCancel(const Vec2& worldPoint, int touchId) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(touchId, worldPoint);
}

// The result comes from the touch down alone. The touch up is sent even when nobody claimed the
// touch.
bool TestDriver::tap(const Vec2& worldPoint, int touchId) {
    bool claimed = touchDown(worldPoint, touchId);
    touchUp(worldPoint, touchId);
    return claimed;
}

bool TestDriver::drag(const Vec2& from, const Vec2& to, int moves, int framesPerMove, int touchId) {
    bool claimed = touchDown(from, touchId);
    for (int i = 1; i <= moves; ++i) {
        // Four moves land at 0.25, 0.5, 0.75 and 1 of the way. With moves at 0 the loop, and so
        // the division, is skipped, and the touch just goes down at from and up at to.
        touchMove(from.lerp(to, static_cast<float>(i) / static_cast<float>(moves)), touchId);
        step(framesPerMove);
    }
    touchUp(to, touchId);
    return claimed;
}

void TestDriver::keyDown(EventKeyboard::KeyCode code) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, true);
}

void TestDriver::keyUp(EventKeyboard::KeyCode code) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, false);
}

void TestDriver::pressKey(EventKeyboard::KeyCode code) {
    keyDown(code);
    keyUp(code);
}

std::vector<std::string> TestDriver::logLines() { return Log::lines(); }
bool TestDriver::logContains(const std::string& text) { return Log::contains(text); }
void TestDriver::clearLog() { Log::clear(); }

std::vector<std::string> TestDriver::audioCalls() { return AudioEngine::getInstance()->calls(); }

// With a null root and no running scene the result is an empty string.
std::string TestDriver::dumpTree(const Node* root) const {
    if (!root) root = runningScene();
    std::string out;
    if (root) dumpNode(root, 0, out);
    return out;
}

// The scene itself is compared first, so it wins over a descendant with the same name.
Node* TestDriver::find(const std::string& name) const {
    Scene* scene = runningScene();
    if (!scene) return nullptr;
    if (scene->getName() == name) return scene;
    return scene->findChildByName(name);
}

Node* TestDriver::findByTag(int tag) const {
    Scene* scene = runningScene();
    if (!scene) return nullptr;
    if (scene->getTag() == tag) return scene;
    return scene->findChildByTag(tag);
}

}  // namespace testing
}  // namespace engine
