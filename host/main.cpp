// The desktop host: the app as a device starts it. The Java part is started (when it can be) and
// loads libgame.so, which this program links as well, so both meet the same library; then the
// engine's start hook makes the application and launches it, and the frame loop runs until the
// window closes, the app ends the director, a limit is reached or, without a window, the script
// is done.
#include <cairo.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EngineInput.h"
#include "FrameStats.h"
#include "GalleryApp.h"
#include "HostLog.h"
#include "HostOptions.h"
#include "HostWindow.h"
#include "Script.h"
#include "common/CFileRD.h"
#include "common/PUB_Random.h"
#include "common/PUB_Time.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "shell/SceneRegistry.h"
#ifdef HOST_WITH_JVM
#include "android/launcher/JvmLauncher.h"
#endif

namespace {

constexpr int kDesignWidth = 720;
constexpr int kDesignHeight = 1280;
// A headless run with neither a script nor a limit.
constexpr double kDefaultHeadlessSeconds = 1.0;

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

std::string absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

bool hasDisplay() {
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The one system locale that the engine and the Java part both report.
std::string systemLocale(const HostOptions& o) {
    if (!o.lang.empty()) return localeForLang(o.lang);
    const std::string fromJava =
        localeFromProperties(o.javaConfigFile.empty() ? std::string(HOST_DEFAULT_JAVA_CONFIG) : o.javaConfigFile);
    if (!fromJava.empty()) return fromJava;
    return engine::Application::getSystemLocale();
}

void startJava(const HostOptions& o, const std::string& locale, const std::string& resourceRoot) {
#ifdef HOST_WITH_JVM
    if (o.noJava) {
        hostLog("running without the Java part (--no-java)");
        return;
    }
    jvm::Options options;
    options.configFile = o.javaConfigFile;
    options.assetRoot = resourceRoot;
    std::string error;
    if (!jvm::start(options, &error)) {
        hostLog("running without the Java part: %s", error.c_str());
        return;
    }
    jvm::setConfig("locale", locale);
#else
    (void)o;
    (void)locale;
    (void)resourceRoot;
#ifdef HOST_SANITIZED
    hostLog("running without the Java part (a Java VM does not run under ThreadSanitizer)");
#else
    hostLog("running without the Java part (not in this build)");
#endif
#endif
}

// The engine's start hook, as the device runs it. While the library registers no application of
// its own, or when asked for, the host's gallery stands in.
int launchApp(bool gallery) {
    if (gallery) engine::Application::setStartHook(&makeGalleryApp);
    int rc = engine::Application::start();
    if (rc != 0 && !engine::Application::getInstance()) {
        hostLog("the library has no application; showing the gallery");
        engine::Application::setStartHook(&makeGalleryApp);
        rc = engine::Application::start();
    }
    return rc;
}

// Waits for the next frame's time; the engine itself never reads the clock.
class FramePacer {
public:
    void wait(float interval) {
        using clock = std::chrono::steady_clock;
        const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
        const auto now = clock::now();
        if (!m_started || now - m_next > std::chrono::milliseconds(250)) {
            // First frame, or far behind (a debugger, a slow frame): start counting again.
            m_started = true;
            m_next = now;
        }
        m_next += step;
        if (m_next > now) std::this_thread::sleep_until(m_next);
    }

private:
    bool m_started = false;
    std::chrono::steady_clock::time_point m_next;
};

// Draws each frame as the window would, into a picture of the design size kept from frame to frame.
class OffscreenFrame {
public:
    ~OffscreenFrame() {
        if (m_surface) cairo_surface_destroy(m_surface);
    }
    void draw() {
        engine::Director* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        const engine::Size world = director->getWinSize();
        if (!scene || world.width < 1 || world.height < 1) return;
        if (!m_surface) {
            m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(world.width),
                                                   static_cast<int>(world.height));
        }
        cairo_t* cr = cairo_create(m_surface);
        {
            engine::Renderer renderer(cr, world, engine::Rect(0, 0, world.width, world.height));
            renderer.drawScene(scene);
        }
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }

private:
    cairo_surface_t* m_surface = nullptr;
};

volatile sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signal) { g_stopSignal = signal; }

// Ctrl-C and a plain kill end the frame loop, so the app ends as when its window closes. Installed
// after the Java VM starts, whose own handlers would only run its shutdown hooks; a SIGINT that
// was ignored at start (a job in the background) stays ignored.
void endOnStopSignals() {
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction before = {};
    sigaction(SIGTERM, &action, nullptr);
    if (sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaction(SIGINT, &action, nullptr);
}

// The script's own host options come first, so that the command line's win.
bool applyScriptHostArgs(const Script& script, int argc, char** argv, HostOptions* o, std::string* error) {
    if (script.hostArgs.empty()) return true;
    std::vector<std::string> args = {argv[0]};
    args.insert(args.end(), script.hostArgs.begin(), script.hostArgs.end());
    HostOptions fromScript;
    std::vector<char*> cargs;
    for (std::string& a : args) cargs.push_back(&a[0]);
    if (!parseHostOptions(static_cast<int>(cargs.size()), cargs.data(), &fromScript, error)) return false;
    if (!fromScript.scriptFile.empty() || fromScript.help || fromScript.listScenes) {
        *error = "a script's host options name no script, --help nor --list-scenes";
        return false;
    }
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    cargs.clear();
    for (std::string& a : args) cargs.push_back(&a[0]);
    HostOptions merged;
    if (!parseHostOptions(static_cast<int>(cargs.size()), cargs.data(), &merged, error)) return false;
    *o = merged;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions o;
    std::string error;
    if (!parseHostOptions(argc, argv, &o, &error)) {
        fprintf(stderr, "host: %s\n%s", error.c_str(), hostUsage());
        return kUsage;
    }
    if (o.help) {
        fputs(hostUsage(), stdout);
        return kOk;
    }
    Script script;
    if (!o.scriptFile.empty()) {
        if (!loadScript(o.scriptFile, &script, &error)) {
            hostLog("%s", error.c_str());
            return kUsage;
        }
        if (!applyScriptHostArgs(script, argc, argv, &o, &error)) {
            fprintf(stderr, "host: %s: %s\n", o.scriptFile.c_str(), error.c_str());
            return kUsage;
        }
    }
    if (o.listScenes) {
        for (const std::string& name : ns_common::RegisteredSceneNames()) printf("%s\n", name.c_str());
        return kOk;
    }
    if (!o.scene.empty()) {
        if (!ns_common::IsSceneRegistered(o.scene)) {
            fprintf(stderr, "host: no scene \"%s\"; the registered scenes are:\n", o.scene.c_str());
            for (const std::string& name : ns_common::RegisteredSceneNames()) fprintf(stderr, "  %s\n", name.c_str());
            return kUsage;
        }
        ns_common::SetFirstSceneName(o.scene);
    }
    if (!o.configFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.configFile, ec)) {
            hostLog("no config file %s", o.configFile.c_str());
            return kUsage;
        }
        // The app reads its settings file from here.
        setenv("GAME_CONFIG_FILE", absolute(o.configFile).c_str(), 1);
    }
    const std::string snapshotDir = absolute(o.snapshotDir.empty() ? std::string(".") : o.snapshotDir);

    // The packaged resources; the Java part hands the same folder over again when it starts.
    const char* resEnv = getenv("GAME_RES_ROOT");
    const std::string resourceRoot = resEnv && *resEnv ? std::string(resEnv) : std::string(HOST_RES_ROOT);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourceRoot);
    if (!o.writableDir.empty()) {
        files->setWritablePath(absolute(o.writableDir));
        engine::UserDefault::getInstance()->setFilePath("");  // the store follows the folder
    }
    if (o.seeded) PUB_SeedRandom(o.seed);
    if (o.clockSet) PUB_SetTestClock(static_cast<time_t>(o.clockSeconds));
    const std::string locale = systemLocale(o);
    engine::Application::setSystemLocale(locale);
    hostLog("system locale %s", locale.c_str());
    for (const auto& kv : script.settings) engine::UserDefault::getInstance()->setStringForKey(kv.first.c_str(), kv.second);

    startJava(o, locale, resourceRoot);
    endOnStopSignals();

    EngineInput input;
    std::unique_ptr<HostWindow> window;
    if (!o.headless) {
        if (!hasDisplay()) {
            hostLog("no display; running headless");
        } else {
            window = std::make_unique<HostWindow>(input);
            if (!window->open("Casual games", kDesignWidth, kDesignHeight, &error)) {
                hostLog("no window (%s); running headless", error.c_str());
                window.reset();
            }
        }
    }
    engine::Director* director = engine::Director::getInstance();
    const int frameW = window ? window->width() : kDesignWidth;
    const int frameH = window ? window->height() : kDesignHeight;
    // The device has its GL view before the app launches; the frame is the window.
    director->setOpenGLView(engine::GLView::createWithRect(
        "Casual games", engine::Rect(0, 0, static_cast<float>(frameW), static_cast<float>(frameH))));
    if (window) hostLog("window opened, %dx%d", frameW, frameH);
    // Sound plays in the window only; a headless run records what it was asked and plays nothing.
    struct SoundDevice {
        ~SoundDevice() { engine::AudioEngine::getInstance()->closeDevice(); }
    } soundDevice;
    if (window) {
        std::string soundError;
        if (engine::AudioEngine::getInstance()->openDevice(&soundError))
            hostLog("sound device opened");
        else
            hostLog("no sound (%s)", soundError.c_str());
    }

    if (launchApp(o.gallery) != 0) {
        hostLog("the app did not launch");
        return kFailed;
    }

    std::unique_ptr<ScriptInput> queued;
    if (window) queued = std::make_unique<HostWindow::QueuedInput>(*window);
    ScriptRunner runner(script, queued ? *queued : static_cast<ScriptInput&>(input), snapshotDir);
    const bool hasScript = !script.commands.empty();
    double secondsLimit = o.seconds;
    if (!window && o.frames < 0 && secondsLimit < 0 && !hasScript) secondsLimit = kDefaultHeadlessSeconds;

    const bool untilScriptEnds = !window && o.frames < 0 && secondsLimit < 0;
    FramePacer pacer;
    FrameStats stats;
    OffscreenFrame offscreen;
    // Diagnosis: frames whose update took longer than this are logged with their clock times, to
    // line up with a profiler's samples.
    const char* slowFrameEnv = getenv("HOST_SLOW_FRAME_US");
    const long long slowFrameUs = slowFrameEnv ? atoll(slowFrameEnv) : 0;
    unsigned long long frames = 0;
    double elapsed = 0;
    long long clockMs = 0;  // app time the clock has been moved on by
    while (true) {
        if (g_stopSignal) {
            hostLog("stopped by signal %d", static_cast<int>(g_stopSignal));
            break;
        }
        if (window && !window->pump()) {
            hostLog("window closed");
            break;
        }
        // What is due now runs before the limit is looked at, so a snapshot at the end is taken.
        engine::Scene* const sceneBefore = director->getRunningScene();
        runner.beforeFrame();
        if (window && window->closed()) {
            hostLog("window closed");
            break;
        }
        if (director->isEnded()) break;
        const float interval = director->getAnimationInterval();
        if (o.frames >= 0 && frames >= static_cast<unsigned long long>(o.frames)) break;
        // Half a frame of slack: 1 s at 1/60 s is 60 frames even when the sum rounds low.
        if (secondsLimit >= 0 && elapsed + interval / 2 >= secondsLimit) break;
        if (untilScriptEnds && runner.finished()) break;
        const FrameStats::Clock::time_point updateStart = FrameStats::Clock::now();
        director->mainLoop();
        const FrameStats::Clock::time_point drawStart = FrameStats::Clock::now();
        // The script's taps and keys ran the app's handlers before the director's update.
        const FrameStats::Clock::duration update = drawStart - updateStart + runner.inputTime();
        // The first frame enters the first scene and frees what the launch left to it.
        const bool sceneChange =
            frames == 0 || director->getRunningScene() != sceneBefore || director->isSceneChangePending();
        // Without a window nothing is drawn; the figures then count drawing the frame offscreen.
        if (o.frameStats && !window && !director->isEnded()) offscreen.draw();
        if (o.frameStats && !window) stats.add(update, FrameStats::Clock::now() - drawStart, sceneChange);
        if (slowFrameUs > 0 && update > std::chrono::microseconds(slowFrameUs))
            hostLog("slow frame %llu: update %lld us, monotonic ns %lld to %lld%s", frames,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(update).count()),
                    static_cast<long long>((updateStart - runner.inputTime()).time_since_epoch().count()),
                    static_cast<long long>(drawStart.time_since_epoch().count()), sceneChange ? ", scene change" : "");
        runner.afterFrame();
        ++frames;
        elapsed += interval;
        if (o.clockSet) {
            const long long ms = static_cast<long long>(elapsed * 1000);
            PUB_AdvanceTestClock(ms - clockMs);
            clockMs = ms;
        }
        if (window && !director->isEnded()) {
            const FrameStats::Clock::time_point presentStart = FrameStats::Clock::now();
            window->present();
            if (o.frameStats) stats.add(update, FrameStats::Clock::now() - presentStart, sceneChange);
            pacer.wait(interval);
        }
    }
    runner.finishSnapshots();
    if (director->isEnded()) hostLog("the app ended the director");
    // Printed before the app's end, so that a watcher can time the exit from this line.
    if (o.frameStats) hostLog("frame stats: %s", stats.summary().c_str());
    engine::UserDefault::getInstance()->sync();
    CFileRD::FlushAll();
    hostLog("%llu frames, %.2f s of app time%s", frames, elapsed,
            runner.failed() ? ", the script's checks failed" : "");
    // Stopped from outside, the run did not end as it was meant to: the shell's status for the signal.
    if (g_stopSignal) return 128 + static_cast<int>(g_stopSignal);
    return runner.failed() ? kFailed : kOk;
}
