#pragma once
// Drives the engine in tests: a fresh director state, frames stepped by hand, touches and keys
// at world points, the log and the recorded audio, and a text dump of the scene tree.
//
//   engine::testing::TestDriver driver;          // 720 x 1280 window, design the same
//   driver.runScene(MyScene::create());           // entered at once
//   driver.step(3);                                // three frames
//   driver.tap({360, 640});
//   EXPECT_NE(driver.dumpTree().find("Sprite"), std::string::npos);
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Types.h"

namespace engine {
class Node;
class Scene;
namespace testing {

struct DriverOptions {
    Size frameSize{720, 1280};
    Size designSize{720, 1280};
    ResolutionPolicy policy = ResolutionPolicy::EXACT_FIT;
    bool logEcho = false;         // echo the engine log to standard error
    bool temporaryWritable = true;  // a fresh writable folder, removed afterwards
};

class TestDriver {
public:
    TestDriver();
    explicit TestDriver(const DriverOptions& options);
    // Resets the director and removes the temporary folder.
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    // Runs the scene (it enters at once); with a scene already running it replaces it and steps
    // the one frame in which the replacement takes effect.
    void runScene(Scene* scene);
    Scene* runningScene() const;

    void step(int frames = 1);
    // Whole frames covering `seconds` (rounded up).
    void advance(float seconds);
    // Frames until `done` answers true, at most maxFrames; true when it did.
    template <typename Pred>
    bool stepUntil(Pred done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step(1);
        }
        return done();
    }

    // Touch began + ended at one point (no frame in between); true when the touch was claimed.
    bool tap(const Vec2& worldPoint, int touchId = 0);
    // Began at `from`, `moves` moves on the line to `to`, ended at `to`; `framesPerMove`
    // frames are stepped after each move.
    bool drag(const Vec2& from, const Vec2& to, int moves = 4, int framesPerMove = 0,
              int touchId = 0);
    bool touchDown(const Vec2& worldPoint, int touchId = 0);
    void touchMove(const Vec2& worldPoint, int touchId = 0);
    void touchUp(const Vec2& worldPoint, int touchId = 0);
    void touchCancel(const Vec2& worldPoint, int touchId = 0);

    // Pressed then released.
    void pressKey(EventKeyboard::KeyCode code);
    void pressBack() { pressKey(EventKeyboard::KeyCode::KEY_BACK); }
    void keyDown(EventKeyboard::KeyCode code);
    void keyUp(EventKeyboard::KeyCode code);

    static std::vector<std::string> logLines();
    static bool logContains(const std::string& text);
    static void clearLog();
    // What the audio engine was asked, one line per call (see AudioEngine::calls).
    static std::vector<std::string> audioCalls();

    // One line per node, two spaces of indent per depth:
    //   Class "name" #tag (x, y) [hidden] describe()
    // (name and tag only when set); the running scene when root is null.
    std::string dumpTree(const Node* root = nullptr) const;
    // Depth-first, the running scene included.
    Node* find(const std::string& name) const;
    Node* findByTag(int tag) const;

    // The temporary writable folder (with a trailing '/'), empty when not made.
    const std::string& writablePath() const { return m_writable; }

    // The reset the constructor and destructor use, for tests that need it in between: the
    // director (scenes, schedules, actions, listeners, view), the audio record, the search paths.
    static void resetEngine();

private:
    void setUp(const DriverOptions& options);
    std::string m_writable;
};

}  // namespace testing
}  // namespace engine
