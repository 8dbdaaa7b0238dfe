// The desktop host run as the player and the scripts run it: the binary of this build, headless or
// in a window under Xvfb, driven by script files, judged by its exit status, its standard error
// and the snapshots it writes.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/UserDefault.h"
#include "support/XvfbServer.h"

// Starts the host binary as a child process with a script file, waits for it, and judges the run
// by exit status, captured output and PNG snapshots. HostRun owns a temporary folder for each test
// and does the starting and waiting; runHeadless and runInWindow only build the command line on
// top of it. The exit statuses carry the meaning throughout: 0 for a run that met its script, 1
// for one that ran and failed, 2 for a script or command line refused before the app launched. The
// child inherits this process's environment through environ, which is how the window tests hand
// over DISPLAY.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A run that could not be started keeps the status -1 and an empty output, so a test that compares
// the status fails without a check of its own.
struct HostResult {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and error
};

std::string hostBinary() {
    // Without the variable the binary is looked for under the current folder, and SetUp fails the
    // test when it is not there.
    const char* dir = getenv("GAME_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/host/host";
}

// Returns the first match in PATH order, or an empty string when there is none or PATH is unset.
// Empty entries, which a shell would read as the current folder, are passed over.
std::string findOnPath(const std::string& name) {
    const char* path = getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string full = dir + "/" + name;
        if (!dir.empty() && access(full.c_str(), X_OK) == 0) return full;
    }
    return std::string();
}

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to be a writable array, because mkdtemp puts the real name in place of the six
        // X characters.
        char pattern[] = "/tmp/host-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(access(hostBinary().c_str(), X_OK), 0) << "build the host first: " << hostBinary();
    }
    void TearDown() override {
        std::error_code ec;
        // The folder of a failed test stays for a look at its scripts, output and snapshots. It is
        // empty as a name only when mkdtemp failed, and then there is nothing to remove.
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir, ec);
    }

    std::string writeScript(const std::string& text) {
        // The counter gives each script of a test its own file, so an earlier one can still be
        // read after a failure.
        const std::string path = dir + "/script-" + std::to_string(scripts++) + ".txt";
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // child opens the file.
        std::ofstream(path) << text;
        return path;
    }

    // Starts `program args...` with standard output and error to the file out; -1 when it
    // cannot be started.
    static pid_t spawnTo(const std::vector<std::string>& argv, const std::string& out) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order of these two actions matters: descriptor 1 is opened on the file first and
        // then copied to 2. Both then share one file position, so the two streams follow each
        // other instead of overwriting.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> args;
        // The pointers lead into the strings of argv, which outlive the call. The cast is there
        // only because posix_spawn takes non-const pointers.
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = -1;
        // The program is taken as a path and not searched for on PATH, so argv must hold at least
        // that path. The return value is an error number, with 0 for success.
        const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    // Runs `program args...` with output to a file; a run that hangs is killed after a bound.
    HostResult run(const std::vector<std::string>& argv) {
        // Output goes to a file and not to a pipe, because a pipe that nobody reads while the loop
        // below waits would fill up and block the host.
        const std::string out = dir + "/output-" + std::to_string(runs++) + ".txt";
        const pid_t pid = spawnTo(argv, out);
        HostResult result;
        if (pid < 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        // The steady clock keeps the bound at 120 seconds even when the system time is changed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int wstatus = 0;
        // With WNOHANG, waitpid gives 0 as long as the child runs, so the loop looks again every
        // 20 milliseconds and still notices the deadline.
        while (waitpid(pid, &wstatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // The blocking wait collects the killed child and fills in wstatus. That then
                // tells of a signal and not of an exit, so the status stays -1.
                waitpid(pid, &wstatus, 0);
                ADD_FAILURE() << "the host did not stop";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
        // The file is read only after the child has ended, so the output is complete.
        std::ifstream in(out);
        std::ostringstream text;
        text << in.rdbuf();
        result.output = text.str();
        return result;
    }

    // Every headless run opens the gallery and keeps its store and snapshots inside the test's
    // folder. An empty script text means no --script at all, so the run then needs a limit among
    // the extra options or has to be one that is refused.
    HostResult runHeadless(const std::string& scriptText, std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {hostBinary(), "--headless", "--gallery", "--writable", dir + "/writable",
                                         "--snapshot-dir", dir + "/shots"};
        if (!scriptText.empty()) {
            argv.push_back("--script");
            argv.push_back(writeScript(scriptText));
        }
        // The extra options come last, behind the script, as if added by hand to the command line.
        argv.insert(argv.end(), extra.begin(), extra.end());
        return run(argv);
    }

    std::string shot(const std::string& name) const { return dir + "/shots/" + name + ".png"; }

    std::string dir;
    int scripts = 0;
    int runs = 0;
};

// A pixel of a PNG at a design point (origin bottom left), as 0xRRGGBB; -1 when unreadable.
struct Png {
    // On a missing or broken file cairo returns a surface in an error state, not null, so the
    // destructor can always destroy it and ok() can ask for its status. A Png must not be copied,
    // as both copies would destroy the same surface.
    explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    long rgbAt(int x, int yUp) const {
        // PNG rows count from the top and design points from the bottom. In a picture 1280 high,
        // the point 920 up is row 1280 - 1 - 920 = 359.
        const int y = height() - 1 - yUp;
        if (!ok() || x < 0 || y < 0 || x >= width() || y >= height()) return -1;
        // Cairo asks for a flush before its pixels are read directly, so that pending drawing has
        // reached them. The row step is the stride, which may be wider than 4 x width.
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
        uint32_t argb;
        memcpy(&argb, row + 4 * x, 4);
        // The 32-bit pixel is in the machine's byte order with alpha on top, and the mask drops
        // the alpha.
        return static_cast<long>(argb & 0xFFFFFF);
    }
    cairo_surface_t* surface;
};

TEST_F(HostRun, NamedSnapshotsAreWrittenAtTheDesignSizeWithTheSceneInThem) {
    HostResult r = runHeadless("wait 0.1\nsnapshot first\ntap 360 400\nsnapshot after-tap\n");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"first", "after-tap"}) {
        Png png(shot(name));
        ASSERT_TRUE(png.ok()) << name << "\n" << r.output;
        EXPECT_EQ(png.width(), 720);
        EXPECT_EQ(png.height(), 1280);
    }
    // The gallery's red colour layer stands at (40, 900), 240 x 160, on a dark blue ground.
    Png png(shot("first"));
    // The first point lies inside the layer, which spans 40 to 280 across and 900 to 1060 up. The
    // second lies left of it and below it, where only the ground shows.
    EXPECT_EQ(png.rgbAt(60, 920), 0xDC2828);
    EXPECT_EQ(png.rgbAt(20, 880), 0x182030);
    EXPECT_NE(r.output.find("host: snapshot " + shot("first")), std::string::npos) << r.output;
}

// Snapshots are written off the frame: one that cannot be written still fails the run.
TEST_F(HostRun, ASnapshotThatCannotBeWrittenFailsTheRun) {
    // With a plain file under this name the host can neither create the folder nor write into it.
    std::ofstream(dir + "/shots") << "a file where the snapshot folder should be";
    HostResult r = runHeadless("wait 0.1\nsnapshot first\n");
    // The script itself is valid, so the status is 1 and not the 2 of a refused script. The
    // message must name the script line that asked for the snapshot.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("script line 2: snapshot " + shot("first") + " could not be written"), std::string::npos)
        << r.output;
}

// The text in what serves as the failure message and, through caseName, as the test's name, so two
// rows must not differ only in case of first letters, spaces or punctuation.
struct ScriptCase {
    const char* what;
    const char* script;
    int status;
};

// GoogleTest finds this overload by the argument's type and shows the words instead of the raw
// bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

class HostScriptCase : public HostRun, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HostScriptCase, ExitStatusFollowsTheScript) {
    const ScriptCase& c = GetParam();
    HostResult r = runHeadless(c.script);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
}

// Many rows come in pairs that differ in one point, such as a tap on the button and one beside it,
// so that a command which always passes or always fails is noticed. Status 1 stands for a script
// that ran and was not met, status 2 for one that was refused as written.
const ScriptCase kScriptCases[] = {
    {"a tap on the button reaches it", "tap 360 400\nexpect-log gallery: button tapped\n", 0},
    {"a tap beside the button does not", "tap 120 400\nexpect-log gallery: button tapped\n", 1},
    {"an expected line nobody logged fails the run", "wait 0.1\nexpect-log no such line at all\n", 1},
    {"a line logged only later is not there yet", "expect-log gallery: button tapped\ntap 360 400\n", 1},
    {"a failed expectation is not met by its own report",
     "expect-log never logged\nexpect-log never logged\n", 1},
    {"backspace is key 7", "key backspace\nexpect-log gallery: key 7 released\n", 0},
    {"background and foreground reach the app",
     "background\nwait 0.2\nforeground\nexpect-log gallery: entered background\n"
     "expect-log gallery: will enter foreground\n",
     0},
    {"a drag carries the piece to its end point",
     "# the draggable square\ndrag 540 700 300 500 0.3\nexpect-log gallery: dragged to (300, 500)\n", 0},
    {"an unknown command is refused", "jump 1 2\n", 2},
    {"a snapshot name cannot leave the folder", "snapshot ../outside\n", 2},
    {"a setting among the timed inputs is refused", "wait 1\nset key value\n", 2},
    {"a tap needs two numbers", "tap 360\n", 2},
    {"a waited-for line ends the wait", "tap 360 400\nwait-log 5 gallery: button tapped\n", 0},
    {"a log wait needs its seconds", "wait-log gallery: button tapped\n", 2},
    {"a repeated tap reaches the button", "repeat 2\ntap 360 400\nend\nexpect-log gallery: button tapped\n", 0},
    {"a repeat without its end is refused", "repeat 2\ntap 360 400\n", 2},
    {"an end without a repeat is refused", "end\n", 2},
    {"repeats do not nest", "repeat 2\nrepeat 2\nend\nend\n", 2},
    {"a repeat until needs its text", "repeat 2 until\nwait 0.1\nend\n", 2},
    {"a wait for a log line that never comes gives up without failing", "wait-log 0.2 never logged\n", 0},
    {"a wait for a log line needs seconds and a text", "wait-log 5\n", 2},
    {"typed text reaches the text field that has the keyboard",
     "tap 360 160\ntype 飞行棋 gift 42\nexpect-log gallery: typed \"飞行棋 gift 42\"\n", 0},
    {"typing with no text field open fails the run", "type lost\n", 1},
    {"type needs a text", "type\n", 2},
    {"a line logged before the last input is not new", "tap 360 400\nwait 0.1\ntap 120 400\n"
     "expect-log gallery: button tapped\nexpect-new-log gallery: button tapped\n", 1},
    {"a line logged after the last input is new", "tap 120 400\ntap 360 400\nwait 0.1\n"
     "expect-new-log gallery: button tapped\n", 0},
};

// "a tap on the button reaches it" -> ATapOnTheButtonReachesIt
std::string caseName(const ::testing::TestParamInfo<ScriptCase>& info) {
    std::string name;
    // Set at the start and after each character that is not a letter or digit, so that the next
    // letter becomes a capital. "backspace is key 7" gives BackspaceIsKey7: the digit is taken as
    // it is.
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        const char ch = *p;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
            name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

// The name function is needed because GoogleTest would otherwise number the cases, and a failure
// would not say which row it was.
INSTANTIATE_TEST_SUITE_P(Scripts, HostScriptCase, ::testing::ValuesIn(kScriptCases), caseName);

// The tap beside the button after each loop lets the loop's last wait run out.
TEST_F(HostRun, RepeatUntilStopsAtThePassAfterTheLineCame) {
    // Headless time runs at 60 frames a second, so the frame count tells how many passes were
    // made. In the first case one pass waits 0.5 seconds, 30 frames, where all 50 would take 1500.
    // In the second the line came before the repeat, so all three passes run: 60 + 3 x 30 = 150.
    const struct {
        const char* what;
        const char* script;
        const char* frames;
    } cases[] = {
        {"the first pass logs it", "repeat 50 until gallery: button tapped\ntap 360 400\nwait 0.5\nend\ntap 120 400\n",
         "host: 30 frames"},
        {"a line from before the repeat does not stop it",
         "tap 360 400\nwait 1\nrepeat 3 until gallery: button tapped\nwait 0.5\nend\ntap 120 400\n", "host: 150 frames"},
    };
    for (const auto& c : cases) {
        HostResult r = runHeadless(c.script);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.frames), std::string::npos) << c.what << "\n" << r.output;
    }
}

TEST_F(HostRun, BackKeyThatEndsTheDirectorEndsTheRunAtOnce) {
    // The key comes before any wait, so not one frame is counted. The long wait and the snapshot
    // behind it must be dropped, not played out.
    HostResult r = runHeadless("key back\nwait 100\nsnapshot too-late\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("host: the app ended the director"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("host: 0 frames"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(shot("too-late")));
}

TEST_F(HostRun, ScriptSettingsAreInTheStoreWhenTheAppRuns) {
    // The second value holds a space, which shows that a setting's value runs to the end of its
    // line.
    HostResult r = runHeadless("set host_test_gold 4242\nset host_test_name two words\n");
    ASSERT_EQ(r.status, 0) << r.output;
    // The test process opens the same database once the host has exited. The store is one shared
    // object in this process, so it is closed again before TearDown removes the folder under it.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(dir + "/writable/UserDefault.sqlite");
    EXPECT_EQ(store->getIntegerForKey("host_test_gold"), 4242);
    EXPECT_EQ(store->getStringForKey("host_test_name"), "two words");
    store->close();
}

TEST_F(HostRun, LimitsStopAHeadlessRunAtTheirFrame) {
    // There is no script in these runs, so only the limit can end them. Half a second is 30 frames
    // at 60 a second.
    const struct {
        const char* option;
        const char* value;
        const char* frames;
    } cases[] = {{"--frames", "7", "host: 7 frames"}, {"--seconds", "0.5", "host: 30 frames"}};
    for (const auto& c : cases) {
        HostResult r = runHeadless("", {c.option, c.value});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.frames), std::string::npos) << c.option << "\n" << r.output;
    }
}

TEST_F(HostRun, OneLocaleComesFromTheLanguageOptionOrTheJavaPartsProperties) {
    const std::string properties = dir + "/java.properties";
    std::ofstream(properties) << "# a device set to Japanese\nlocale = ja_JP\n";
    // Short codes are widened to a full locale, while fr_FR passes as it stands. The last row
    // gives both sources at once, and the option wins over the properties file.
    const struct {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--lang", "ft"}, "host: system locale zh_TW"},
        {{"--lang", "zh"}, "host: system locale zh_CN"},
        {{"--lang", "fr_FR"}, "host: system locale fr_FR"},
        {{"--java-config", properties}, "host: system locale ja_JP"},
        {{"--java-config", properties, "--lang", "en"}, "host: system locale en_US"},
    };
    for (const auto& c : cases) {
        HostResult r = runHeadless("", c.args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.line), std::string::npos) << c.line << "\n" << r.output;
    }
}

TEST_F(HostRun, AScriptsOwnHostOptionsPlayItAndTheCommandLineWins) {
    // The third row tells a comment from an option: its 0.1 seconds make 6 frames, which a limit
    // of 3 would have cut short.
    const struct {
        const char* what;
        const char* script;
        std::vector<std::string> args;
        int status;
        const char* frames;  // the run's end line, when it runs
    } cases[] = {
        {"the script's limit stops the run", "# A script.\n# host: --frames 3\nwait 1\n", {}, 0, "host: 3 frames"},
        {"the command line's limit wins", "# host: --frames 3\nwait 1\n", {"--frames", "5"}, 0, "host: 5 frames"},
        {"after the first command it is a comment", "wait 0.1\n# host: --frames 3\ntap 120 400\n", {}, 0,
         "host: 6 frames"},
        {"a script cannot name another script", "# host: --script other.txt\nwait 1\n", {}, 2, nullptr},
        {"an unknown option is refused", "# host: --what\nwait 1\n", {}, 2, nullptr},
    };
    for (const auto& c : cases) {
        HostResult r = runHeadless(c.script, c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        // A null here marks a refused script. Besides the status, the log must then show that the
        // app was not launched.
        if (c.frames) {
            EXPECT_NE(r.output.find(c.frames), std::string::npos) << c.what << "\n" << r.output;
        } else {
            EXPECT_EQ(r.output.find("gallery: launched"), std::string::npos) << c.what << "\n" << r.output;
        }
    }
}

TEST_F(HostRun, ASigtermEndsTheRunAsAStopNotAsTheScriptsEnd) {
    const std::string out = dir + "/stopped.txt";
    // A wait of 600 seconds for a line that does not come keeps the host busy, so only the signal
    // can end the run within the test.
    const std::string script = writeScript("wait-log 600 never logged\n");
    const std::vector<std::string> argv = {hostBinary(), "--headless", "--gallery", "--writable", dir + "/writable",
                                           "--script", script};
    // Started through spawnTo, because run() would not return until the host had stopped and the
    // signal has to be sent while it runs.
    const pid_t pid = spawnTo(argv, out);
    ASSERT_GT(pid, 0);
    // Reads the whole file anew at each call, as the host is still adding to it.
    auto output = [&] {
        std::ifstream in(out);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // The process, not the engine, is waited for: until its frame loop runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (output().find("gallery: launched") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Sent only after the launch line has been seen or 60 seconds have passed. A signal that came
    // before the host handled it would kill the process, and WIFEXITED below would be false.
    kill(pid, SIGTERM);
    int wstatus = 0;
    ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(wstatus)) << output();
    // The host follows the shell's custom for a run ended by a signal: 128 + 15 = 143.
    EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGTERM) << "a stopped run is not a finished one\n" << output();
    EXPECT_NE(output().find("host: stopped by signal 15"), std::string::npos) << output();
}

TEST_F(HostRun, BadCommandLinesAreRefusedBeforeTheAppStarts) {
    // The second row joins two limits that are each accepted alone and refused together.
    const std::vector<std::string> cases[] = {
        {"--config", dir + "/no-such-file"},
        {"--frames", "3", "--seconds", "1"},
        {"--seconds", "soon"},
        {"--clock", "-5"},
        {"--lang", "zh/../../x"},
        {"--script", dir + "/no-such-script"},
        {"--what"},
    };
    for (const auto& args : cases) {
        HostResult r = runHeadless("", args);
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.output;
        // Status 2 alone does not tell when the host gave up, so the missing launch line shows
        // that it was before the app started.
        EXPECT_EQ(r.output.find("gallery: launched"), std::string::npos) << args[0] << "\n" << r.output;
    }
}

// ---- in a window, under Xvfb ----

class HostWindowRun : public HostRun {
protected:
    void SetUp() override {
        HostRun::SetUp();
        // Skipped and not failed, since a machine without Xvfb can still run the headless tests.
        if (findOnPath("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
        xvfb = std::make_unique<support::XvfbServer>();
        ASSERT_FALSE(xvfb->display().empty()) << xvfb->error();
    }
    // The server is stopped by its owner when the test ends, passed or failed.
    void TearDown() override {
        // TearDown also runs after a skip, when there is no server, and reset does nothing then.
        // The server stops before the folder is removed.
        xvfb.reset();
        HostRun::TearDown();
    }
    HostResult runInWindow(const std::string& scriptText) {
        // The variable is set only around the run, so the child inherits it and later tests in
        // this process do not see it. The limit of 1.5 seconds bounds each window run, whatever
        // its script waits for.
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        HostResult r = run({hostBinary(), "--gallery", "--writable", dir + "/writable", "--snapshot-dir",
                            dir + "/shots", "--seconds", "1.5", "--script", writeScript(scriptText)});
        unsetenv("DISPLAY");
        return r;
    }
    std::unique_ptr<support::XvfbServer> xvfb;
};

TEST_F(HostWindowRun, ScriptedTapArrivesAsATouchThroughTheWindow) {
    HostResult r = runInWindow("wait 0.2\ntap 360 400\nexpect-log gallery: button tapped\nsnapshot window\n");
    EXPECT_EQ(r.status, 0) << r.output;
    // Without this line the test could pass on a host that fell back to running headless.
    EXPECT_NE(r.output.find("host: window opened"), std::string::npos) << r.output;
    Png png(shot("window"));
    EXPECT_TRUE(png.ok()) << r.output;
    EXPECT_EQ(png.width(), 720);
}

TEST_F(HostWindowRun, TapBesideTheButtonMissesItThroughTheWindow) {
    HostResult r = runInWindow("wait 0.2\ntap 120 400\nexpect-log gallery: button tapped\n");
    // The same taps give the same statuses as in the headless cases, so the way through the window
    // must map the point correctly for both tests to hold.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("host: window opened"), std::string::npos) << r.output;
}

TEST_F(HostWindowRun, BackKeyClosesTheWindowCleanly) {
    // The wait of 5 seconds is longer than the run's limit, which could end the run by itself. The
    // log line below is what proves that the key did it.
    HostResult r = runInWindow("wait 0.1\nkey back\nwait 5\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("host: the app ended the director"), std::string::npos) << r.output;
}

}  // namespace
