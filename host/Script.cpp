/*
 * Turns script text into a flat list of commands and plays that list against the frame loop. The
 * parser unrolls repeats, so the runner only moves an index forward. Before a frame, beforeFrame
 * first carries on a running drag, log wait or pause, then starts commands until one of them needs
 * frames to pass; afterFrame must follow each frame run, since deadlines are counted in its
 * frames. Log checks search from positions remembered earlier in the run. An unmet expectation is
 * counted and the script goes on.
 */
#include "Script.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "android/native/AndroidLog.h"
#include "engine/Director.h"
#include "engine/IMEDispatcher.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Snapshot.h"
#include "HostLog.h"

namespace {

using Kind = ScriptCommand::Kind;
using KeyCode = engine::EventKeyboard::KeyCode;

// The carriage return counts as a blank, so a script with CRLF line ends parses like any other.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole text must be a number: "5s" stops at the s and fails. strtod also accepts "inf" and
// "nan", which isfinite turns away, and "1e999" fails through errno. On false *out is left as it
// was.
bool number(const std::string& text, double* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The text after the first word of the line.
std::string restAfterWord(const std::string& line) {
    size_t end = line.find_first_of(" \t");
    return end == std::string::npos ? std::string() : trim(line.substr(end));
}

// Expects a trimmed line that is not empty. Numbers come from the split words, but free text is
// cut from the line itself so that the blanks inside it survive. On false *c may already be partly
// filled and must not be used.
bool parseLine(const std::string& line, ScriptCommand* c, std::string* why) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    auto numbers = [&](size_t count, double* out) {
        if (args.size() != count) {
            *why = word + " takes " + std::to_string(count) + " number" + (count == 1 ? "" : "s");
            return false;
        }
        for (size_t i = 0; i < count; ++i)
            if (!number(args[i], &out[i])) {
                *why = "\"" + args[i] + "\" is not a number";
                return false;
            }
        return true;
    };
    // Five is the longest list of numbers a command takes, that of drag; a command with more needs
    // a larger array.
    double n[5];
    if (word == "wait") {
        if (!numbers(1, n)) return false;
        if (n[0] < 0) {
            *why = "wait takes seconds of 0 or more";
            return false;
        }
        c->kind = Kind::WAIT;
        c->seconds = n[0];
    } else if (word == "tap") {
        if (!numbers(2, n)) return false;
        c->kind = Kind::TAP;
        c->from = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
    } else if (word == "drag") {
        if (!numbers(5, n)) return false;
        if (n[4] < 0) {
            *why = "drag takes seconds of 0 or more";
            return false;
        }
        c->kind = Kind::DRAG;
        c->from = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        c->to = engine::Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
        c->seconds = n[4];
    } else if (word == "key") {
        c->kind = Kind::KEY;
        if (args.size() == 1 && args[0] == "back") {
            c->key = KeyCode::KEY_BACK;
        } else if (args.size() == 1 && args[0] == "backspace") {
            c->key = KeyCode::KEY_BACKSPACE;
        } else {
            *why = "key takes back or backspace";
            return false;
        }
    } else if (word == "type") {
        c->kind = Kind::TYPE;
        c->text = restAfterWord(line);
        if (c->text.empty()) {
            *why = "type takes a text";
            return false;
        }
    } else if (word == "background" || word == "foreground") {
        if (!args.empty()) {
            *why = word + " takes nothing";
            return false;
        }
        c->kind = word == "background" ? Kind::BACKGROUND : Kind::FOREGROUND;
    } else if (word == "set") {
        if (args.size() < 2) {
            *why = "set takes a key and a value";
            return false;
        }
        c->kind = Kind::SET;
        c->text = args[0];
        // Dropping two words leaves the value with its inner blanks: "set name a  b" gives the key
        // "name" and the value "a  b".
        c->value = restAfterWord(restAfterWord(line));
    } else if (word == "snapshot") {
        if (args.size() != 1 || !isSnapshotName(args[0])) {
            *why = "snapshot takes one name of letters, digits, '_', '-' and '.'";
            return false;
        }
        c->kind = Kind::SNAPSHOT;
        c->text = args[0];
    } else if (word == "wait-log") {
        // wait-log S TEXT: frames until a new engine log line holds TEXT, at most S seconds.
        if (args.size() < 2 || !number(args[0], &n[0]) || n[0] < 0) {
            *why = "wait-log takes seconds of 0 or more and a text";
            return false;
        }
        c->kind = Kind::WAIT_LOG;
        c->seconds = n[0];
        // The check for two words above means this text cannot be empty. "wait-log 5 server ready"
        // waits up to 5 seconds for "server ready".
        c->text = restAfterWord(restAfterWord(line));
    } else if (word == "expect-log" || word == "expect-new-log") {
        c->kind = word == "expect-log" ? Kind::EXPECT_LOG : Kind::EXPECT_NEW_LOG;
        c->text = restAfterWord(line);
        if (c->text.empty()) {
            *why = word + " takes a text";
            return false;
        }
    } else {
        *why = "unknown command \"" + word + "\"";
        return false;
    }
    return true;
}

// Whether a line of the engine log from line engineFrom on, or of the Android log from entry
// androidFrom on, holds the text.
bool logLineContains(const std::string& text, size_t engineFrom = 0, size_t androidFrom = 0) {
    // With both starts at 0 the logs are searched whole. A start is the number of lines there were
    // earlier, so a mark of 40 begins at the 41st line; a start at or past the end finds nothing
    // in that log.
    const std::vector<std::string> lines = engine::Log::lines();
    for (size_t i = engineFrom; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return true;
    const std::vector<androidlog::Entry> entries = androidlog::entries();
    for (size_t i = androidFrom; i < entries.size(); ++i)
        if (entries[i].text.find(text) != std::string::npos) return true;
    return false;
}

// "# host: --scene X --seed 7": the options after the colon, split at blanks.
bool hostArgsLine(const std::string& line, std::vector<std::string>* args) {
    static const char kPrefix[] = "host:";
    if (line.empty() || line[0] != '#') return false;
    const std::string rest = trim(line.substr(1));
    // sizeof counts the closing zero as well, hence the minus 1. A comment without the prefix
    // returns false and is then skipped as an ordinary comment.
    if (rest.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return false;
    std::istringstream words(rest.substr(sizeof kPrefix - 1));
    for (std::string w; words >> w;) args->push_back(w);
    return true;
}

}  // namespace

// Takes 1 to 128 characters. With no slash allowed and no dot in front, "a.b" passes while ".."
// and "a/b" do not, so the picture lands directly in the snapshot directory.
bool isSnapshotName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-' || ch == '.';
        if (!ok) return false;
    }
    return true;
}

// Adds to *script without clearing it, and on an error leaves there what the earlier lines gave,
// so callers should pass a fresh Script and drop it on false.
bool parseScript(const std::string& text, Script* script, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // "repeat N [until TEXT]" ... "end": the lines between, N times over (not nested); with a
    // text, passes stop once a log line holding it has come.
    long repeatTimes = 0;
    size_t repeatFrom = 0;
    std::string repeatUntil;
    bool leadingComments = true;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        if (leadingComments && hostArgsLine(line, &script->hostArgs)) continue;
        if (line.empty() || line[0] == '#') continue;
        // From the first line that is neither blank nor a comment on, a "# host:" line is only a
        // comment.
        leadingComments = false;
        // The length test keeps a longer word such as "repeated" from being taken for repeat; it
        // goes to parseLine and is refused there as unknown.
        if (line.rfind("repeat", 0) == 0 && (line.size() == 6 || line[6] == ' ')) {
            char* end = nullptr;
            std::string count = trim(line.substr(6));
            std::string until;
            const size_t space = count.find(' ');
            if (space != std::string::npos) {
                const std::string rest = trim(count.substr(space + 1));
                // The order of these tests matters: substr(5) would throw on a shorter text, and
                // it is reached only once the text is known to start with "until".
                if (rest.rfind("until", 0) != 0 || (rest.size() > 5 && rest[5] != ' ') || trim(rest.substr(5)).empty()) {
                    *error = "line " + std::to_string(lineNo) + ": repeat takes a count and may end with until and a text";
                    return false;
                }
                until = trim(rest.substr(5));
                count = count.substr(0, space);
            }
            const long n = std::strtol(count.c_str(), &end, 10);
            // A count is at least 1, so repeatTimes above 0 also marks a repeat still open. A
            // count too large for long comes back from strtol as its largest value and fails the
            // upper limit.
            if (repeatTimes > 0 || count.empty() || *end != '\0' || n < 1 || n > 100000) {
                *error = "line " + std::to_string(lineNo) + ": repeat takes a count of 1 to 100000 and does not nest";
                return false;
            }
            repeatTimes = n;
            repeatFrom = script->commands.size();
            repeatUntil = until;
            // The check becomes the first command of the body, so the unrolling below puts a copy
            // at the start of every pass. The copies share firstPass, by which run() tells the
            // first pass from the later ones.
            if (!until.empty()) {
                ScriptCommand check;
                check.kind = Kind::REPEAT_UNTIL;
                check.line = lineNo;
                check.text = until;
                check.firstPass = repeatFrom;
                script->commands.push_back(check);
            }
            continue;
        }
        if (line == "end") {
            if (repeatTimes == 0) {
                *error = "line " + std::to_string(lineNo) + ": end without repeat";
                return false;
            }
            // The body is copied out first because growing the vector would invalidate iterators
            // into itself. With repeat 3, the check at index 2 and two commands after it, the body
            // is indexes 2 to 4, the passes fill 2 to 10 and afterLoop becomes 11. If the repeat
            // ends the script, afterLoop equals the list's size and jumping there finishes the
            // run.
            const std::vector<ScriptCommand> body(script->commands.begin() + static_cast<long>(repeatFrom),
                                                  script->commands.end());
            for (long k = 1; k < repeatTimes; ++k) script->commands.insert(script->commands.end(), body.begin(), body.end());
            if (!repeatUntil.empty())
                for (size_t i = repeatFrom; i < script->commands.size(); ++i)
                    if (script->commands[i].kind == Kind::REPEAT_UNTIL) script->commands[i].afterLoop = script->commands.size();
            repeatTimes = 0;
            continue;
        }
        ScriptCommand c;
        // Unrolled copies keep this number, so a message from a later pass still names the line in
        // the script.
        c.line = lineNo;
        std::string why;
        if (!parseLine(line, &c, &why)) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        // repeatTimes is tested too, because a repeat without until that has just opened has not
        // added a command yet.
        if (c.kind == Kind::SET) {
            // Settings are in place before the launch; one among the timed inputs would read as if
            // it were set at that time.
            if (!script->commands.empty() || repeatTimes > 0) {
                *error = "line " + std::to_string(lineNo) + ": set comes before the timed inputs";
                return false;
            }
            script->settings.emplace_back(c.text, c.value);
            continue;
        }
        script->commands.push_back(c);
    }
    if (repeatTimes > 0) {
        *error = "repeat without end";
        return false;
    }
    return true;
}

bool loadScript(const std::string& path, Script* script, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parseScript(text.str(), script, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// The commands are copied, but the input is kept by reference and must outlive the runner.
// Settings and host options are not taken over here; the caller has to apply them.
ScriptRunner::ScriptRunner(const Script& script, ScriptInput& input, const std::string& snapshotDir)
    : m_commands(script.commands), m_input(input), m_snapshotDir(snapshotDir) {}

// Rounds up, so a wait is not cut short by a part of a frame: 0.51 s at 1/60 s is 30.6, which
// gives 31. An interval of 0 or less gives 0 frames rather than a division by it.
unsigned long long ScriptRunner::framesFor(double seconds) const {
    const double interval = engine::Director::getInstance()->getAnimationInterval();
    if (seconds <= 0 || !(interval > 0)) return 0;
    // A hair of tolerance so that 0.5 s at 1/60 s is 30 frames, not 31.
    return static_cast<unsigned long long>(std::ceil(seconds / interval - 1e-6));
}

// True while the finger is still down. With 4 frames, a press at frame 100 moves to 1/4, 1/2 and
// 3/4 of the way at frames 101 to 103, then reaches the end and lifts at 104.
bool ScriptRunner::stepDrag() {
    const unsigned long long k = m_frame - m_drag.start;
    if (k < m_drag.frames) {
        const float t = static_cast<float>(k) / static_cast<float>(m_drag.frames);
        m_input.touchMove(m_drag.from + (m_drag.to - m_drag.from) * t);
        return true;
    }
    // The last move uses the end point itself, so the release is free of the rounding in the
    // interpolation.
    m_input.touchMove(m_drag.to);
    m_input.touchUp(m_drag.to);
    m_drag.active = false;
    return false;
}

// True while the wait goes on. Lines already searched are not searched again, and new ones are
// looked at before the deadline, so a text that arrives in the last frame still counts.
bool ScriptRunner::stepLogWait() {
    const std::vector<std::string> lines = engine::Log::lines();
    for (; m_logWait.seen < lines.size(); ++m_logWait.seen)
        if (lines[m_logWait.seen].find(m_logWait.text) != std::string::npos) {
            m_logWait.active = false;
            return false;
        }
    // Giving up is logged but not counted as a failure; a script that needs the line has to follow
    // with an expectation.
    if (m_frame >= m_logWait.until) {
        m_logWait.active = false;
        hostLog("wait-log gave up waiting for \"%s\"", m_logWait.text.c_str());
        return false;
    }
    // A peer in another process answers in its own time; a headless run must not outrun it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// At most one of drag, log wait and pause is running, because the loop below stops as soon as a
// command starts one. When a drag or log wait ends, control falls through and the next command
// starts before the same frame.
void ScriptRunner::beforeFrame() {
    m_inputTime = {};
    if (m_drag.active) {
        const auto start = std::chrono::steady_clock::now();
        const bool dragging = stepDrag();
        m_inputTime += std::chrono::steady_clock::now() - start;
        if (dragging) return;
    }
    if (m_logWait.active && stepLogWait()) return;
    if (m_frame < m_resumeAt) return;
    while (m_next < m_commands.size()) {
        // m_next moves on before the command runs, so that a repeat check can overwrite it with
        // its jump target.
        const ScriptCommand& c = m_commands[m_next++];
        const bool input = c.kind == Kind::TAP || c.kind == Kind::DRAG || c.kind == Kind::KEY ||
                           c.kind == Kind::TYPE || c.kind == Kind::BACKGROUND || c.kind == Kind::FOREGROUND;
        if (input) {
            // The marks are taken before the input is delivered, since its handlers may log during
            // the call; taken afterwards, they would hide those lines from expect-new-log. A drag
            // is marked once, at its press, so what its moves cause counts as well.
            m_inputLogMark = engine::Log::lines().size();
            m_inputAndroidLogMark = androidlog::entries().size();
        }
        const auto start = std::chrono::steady_clock::now();
        run(c);
        if (input) m_inputTime += std::chrono::steady_clock::now() - start;
        // A command that needs no frames lets the loop go on, so several taps or keys in a row all
        // happen before one frame. "wait 0" does not stop it either, as m_resumeAt then equals
        // m_frame.
        if (m_drag.active || m_logWait.active || m_frame < m_resumeAt) return;
    }
}

void ScriptRunner::run(const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::WAIT:
            // At frame 100 and 1/60 s, "wait 0.5" resumes before frame 130.
            m_resumeAt = m_frame + framesFor(c.seconds);
            break;
        case Kind::TAP:
            m_input.touchDown(c.from);
            m_input.touchUp(c.from);
            break;
        case Kind::DRAG:
            m_input.touchDown(c.from);
            m_drag.active = true;
            m_drag.from = c.from;
            m_drag.to = c.to;
            m_drag.start = m_frame;
            // At least one frame, so that even "drag ... 0" presses before one frame and releases
            // before the next.
            m_drag.frames = std::max<unsigned long long>(1, framesFor(c.seconds));
            break;
        case Kind::KEY:
            m_input.key(c.key);
            break;
        case Kind::TYPE:
            // Without a field to receive it the text is not sent, and the step counts as failed.
            if (!engine::IMEDispatcher::getInstance()->isAnyDelegateAttachedWithIME()) {
                ++m_failures;
                hostLog("script line %d: type: no text field holds the input method", c.line);
                break;
            }
            m_input.text(c.text);
            break;
        case Kind::BACKGROUND:
            m_input.background();
            break;
        case Kind::FOREGROUND:
            m_input.foreground();
            break;
        case Kind::SET:
            break;  // applied before the launch
        case Kind::SNAPSHOT:
            snapshot(c);
            break;
        case Kind::EXPECT_LOG:
            expectLog(c);
            break;
        case Kind::EXPECT_NEW_LOG:
            expectNewLog(c);
            break;
        case Kind::REPEAT_UNTIL: {
            const std::vector<std::string> lines = engine::Log::lines();
            // m_next has passed this check already: at the first pass's, the repeat begins.
            if (m_next - 1 == c.firstPass) {
                // The first pass only sets the mark and searches nothing, so lines from before the
                // repeat cannot end it.
                m_repeatLogStart = lines.size();
                break;
            }
            // Later passes search from that mark, in the engine log only. The check stands at the
            // start of a pass, so the pass in which the text comes still plays to its end; the
            // jump then skips the passes left.
            for (size_t i = m_repeatLogStart; i < lines.size(); ++i)
                if (lines[i].find(c.text) != std::string::npos) {
                    m_next = c.afterLoop;
                    break;
                }
            break;
        }
        case Kind::WAIT_LOG:
            m_logWait.active = true;
            m_logWait.text = c.text;
            // Only lines logged from here on end the wait. What a tap just before logged while
            // being handled is already behind this position; expect-new-log finds that.
            m_logWait.seen = engine::Log::lines().size();
            m_logWait.until = m_frame + framesFor(c.seconds);
            break;
    }
}

void ScriptRunner::snapshot(const ScriptCommand& c) {
    std::error_code ec;
    // The error code form keeps a directory that cannot be made from throwing in the middle of a
    // run.
    std::filesystem::create_directories(m_snapshotDir, ec);
    const std::string path = (std::filesystem::path(m_snapshotDir) / (c.text + ".png")).string();
    if (engine::Image* image = engine::newSnapshot()) {
        // The image passes to the writer and is not used here again. Failures in writing are
        // counted by the writer, and failures() adds them to m_failures.
        m_snapshots.write(image, path, c.line);
    } else {
        ++m_failures;
        hostLog("script line %d: snapshot %s could not be written", c.line, path.c_str());
    }
}

// Looks once, at both logs from their first line, and does not wait for a line still to come.
void ScriptRunner::expectLog(const ScriptCommand& c) {
    if (logLineContains(c.text)) return;
    ++m_failures;
    hostLog("script line %d: expect-log failed: no log line contains \"%s\"", c.line, c.text.c_str());
}

void ScriptRunner::expectNewLog(const ScriptCommand& c) {
    // Before the first input both marks are 0, and the check then covers the same lines as
    // expect-log.
    if (logLineContains(c.text, m_inputLogMark, m_inputAndroidLogMark)) return;
    ++m_failures;
    hostLog("script line %d: expect-new-log failed: no log line since the last input contains \"%s\"", c.line,
            c.text.c_str());
}
