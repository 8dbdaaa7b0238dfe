#pragma once
// The host's script: timed inputs, one a line, run against the frame loop. Time is counted in
// frames of the director's animation interval, so a script replays the same way in a window and
// headless.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Types.h"
#include "SnapshotWriter.h"

struct ScriptCommand {
    // REPEAT_UNTIL starts each pass of a "repeat N until TEXT" and skips the passes left once a
    // log line holding TEXT has come since the repeat began.
    // EXPECT_NEW_LOG looks only at the log lines since the last input, so that it sees what the
    // player's last move brought about rather than what the run logged on its own before.
    enum class Kind {
        WAIT, TAP, DRAG, KEY, TYPE, BACKGROUND, FOREGROUND, SET, SNAPSHOT,
        EXPECT_LOG, EXPECT_NEW_LOG, WAIT_LOG, REPEAT_UNTIL
    };
    Kind kind = Kind::WAIT;
    int line = 0;
    double seconds = 0;                 // wait, drag, wait-log (the longest wait)
    engine::Vec2 from, to;              // tap (from), drag
    engine::EventKeyboard::KeyCode key = engine::EventKeyboard::KeyCode::KEY_NONE;
    std::string text;                   // set (key), type, snapshot (name), expect-log, wait-log
    std::string value;                  // set
    size_t firstPass = 0, afterLoop = 0;  // repeat-until: its first pass's check, the command after it
};

struct Script {
    std::vector<ScriptCommand> commands;
    // The settings-store values to put in place before the app launches.
    std::vector<std::pair<std::string, std::string>> settings;
    // The host options the script plays with ("# host: --scene X --seed 7" in its leading
    // comments), so that --script alone plays it; the command line's own options win.
    std::vector<std::string> hostArgs;
};

// False on a line it does not understand, with "line N: ..." in *error.
bool parseScript(const std::string& text, Script* script, std::string* error);
bool loadScript(const std::string& path, Script* script, std::string* error);
// A snapshot name becomes a file name: letters, digits, '_', '-' and '.', not starting with '.'.
bool isSnapshotName(const std::string& name);

// Where the script's inputs go: straight into the engine, or through the window's event queue.
class ScriptInput {
public:
    virtual ~ScriptInput() = default;
    virtual void touchDown(const engine::Vec2& world) = 0;
    virtual void touchMove(const engine::Vec2& world) = 0;
    virtual void touchUp(const engine::Vec2& world) = 0;
    // Pressed, then released.
    virtual void key(engine::EventKeyboard::KeyCode code) = 0;
    // Typed into the text field that holds the input method.
    virtual void text(const std::string& typed) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
};

class ScriptRunner {
public:
    ScriptRunner(const Script& script, ScriptInput& input, const std::string& snapshotDir);

    // Runs the commands that are due before the next frame; call once per frame.
    void beforeFrame();
    // The time the last beforeFrame spent delivering input (the app's touch and key handlers run
    // then), snapshots and log checks not counted.
    std::chrono::steady_clock::duration inputTime() const { return m_inputTime; }
    // Counts a frame that the director ran.
    void afterFrame() { ++m_frame; }
    bool finished() const { return m_next >= m_commands.size() && !m_drag.active && !m_logWait.active; }
    // Waits for the snapshots handed to their writer.
    void finishSnapshots() { m_snapshots.finish(); }
    // An expectation that was not met or a snapshot that could not be written (of those written
    // so far: finishSnapshots first for all).
    bool failed() const { return failures() > 0; }
    int failures() const { return m_failures + m_snapshots.failures(); }

private:
    bool stepDrag();
    void run(const ScriptCommand& command);
    void snapshot(const ScriptCommand& command);
    void expectLog(const ScriptCommand& command);
    void expectNewLog(const ScriptCommand& command);
    unsigned long long framesFor(double seconds) const;

    std::vector<ScriptCommand> m_commands;
    ScriptInput& m_input;
    std::string m_snapshotDir;
    size_t m_next = 0;
    unsigned long long m_frame = 0;
    unsigned long long m_resumeAt = 0;
    struct Drag {
        bool active = false;
        engine::Vec2 from, to;
        unsigned long long start = 0, frames = 1;
    } m_drag;
    // wait-log: the engine log lines already looked at, and the frame the wait gives up.
    struct LogWait {
        bool active = false;
        std::string text;
        size_t seen = 0;
        unsigned long long until = 0;
    } m_logWait;
    bool stepLogWait();
    // repeat-until: the log lines there were when the running repeat began (repeats do not nest).
    size_t m_repeatLogStart = 0;
    // The engine and Android log lines there were at the last input.
    size_t m_inputLogMark = 0, m_inputAndroidLogMark = 0;
    int m_failures = 0;
    std::chrono::steady_clock::duration m_inputTime{};
    SnapshotWriter m_snapshots;
};
