/*
 * Starts the host binary with a list of arguments, waits for it within a time limit and returns
 * its exit status with everything it printed. The script helpers build on one another: they
 * resolve the script in the source tree, add seed, scene and folder arguments, and end in
 * runHostProcess. The variant without a player first writes an edited copy of the script into the
 * work folder and plays that instead. The remaining functions search the captured output for known
 * messages.
 */
#include "support/HostProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace support {

std::string hostBinaryPath() {
    const char* dir = getenv("GAME_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/host/host";
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

HostProcessResult runHostProcess(const std::vector<std::string>& args, int timeoutSeconds) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitized host runs several times slower, the more so beside the rest of the suite.
    timeoutSeconds *= 4;
#endif
    HostProcessResult result;
    // Output goes to a temporary file rather than a pipe, so a talkative child cannot block on a
    // full pipe while this function only polls for its exit.
    char pattern[] = "/tmp/host-output-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return result;
    std::vector<std::string> argv = {hostBinaryPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // These pointers refer to the strings inside argv, which must stay unchanged until the spawn
    // is done.
    for (auto& a : argv) cargs.push_back(&a[0]);
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (rc == 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        int wstatus = 0;
        bool killed = false;
        // With WNOHANG, waitpid returns 0 while the child is still running, so the loop ends once
        // it has been reaped.
        while (waitpid(pid, &wstatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // This second wait blocks until the killed child is reaped, so no zombie is left
                // behind.
                waitpid(pid, &wstatus, 0);
                killed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A child ended by a signal, or one that never started, keeps the status of -1.
        if (!killed && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    }
    result.output = readWholeFile(pattern);
    unlink(pattern);
    return result;
}

namespace {

std::string inSourceTree(const std::string& relative) {
    const char* source = getenv("GAME_SOURCE_DIR");
    return std::string(source ? source : ".") + "/" + relative;
}

HostProcessResult playScriptFile(const std::string& script, const std::string& workDir,
                                 const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--headless", "--writable", workDir + "/writable", "--snapshot-dir",
                                     workDir + "/shots", "--script", script};
    args.insert(args.end(), extra.begin(), extra.end());
    std::error_code ec;
    // Taking an error code keeps a failure from throwing; it is not reported here.
    std::filesystem::create_directories(workDir + "/writable", ec);
    return runHostProcess(args);
}

}  // namespace

HostProcessResult playHostScript(const std::string& scriptInSourceTree, const std::string& workDir,
                                 const std::vector<std::string>& extra) {
    return playScriptFile(inSourceTree(scriptInSourceTree), workDir, extra);
}

HostProcessResult playHostScript(const std::string& scriptInSourceTree, const std::string& scene, long seed,
                                 const std::string& workDir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--seed", std::to_string(seed)};
    if (!scene.empty()) {
        args.push_back("--scene");
        args.push_back(scene);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return playHostScript(scriptInSourceTree, workDir, args);
}

HostProcessResult playHostScriptWithoutPlayer(const std::string& scriptInSourceTree, const std::string& fromSnapshot,
                                              const std::string& workDir, const std::vector<std::string>& extra) {
    std::istringstream in(readWholeFile(inSourceTree(scriptInSourceTree)));
    std::ostringstream out;
    // Until idle is set, lines are copied unchanged. The matching snapshot line is itself copied
    // before idle turns on, and if no snapshot has that name the whole script stays as it was.
    bool idle = fromSnapshot.empty();
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, arg;
        words >> word;
        if (!idle || (word != "tap" && word != "drag" && word != "key" && word != "type")) {
            out << line << "\n";
            if (word == "snapshot" && (words >> arg) && arg == fromSnapshot) idle = true;
            continue;
        }
        std::string seconds = "0";
        // The fifth word after "drag" is its duration, so "drag 10 20 30 40 0.5" becomes "wait
        // 0.5". Taps, keys and typing become "wait 0", which keeps one command for each replaced
        // line.
        if (word == "drag")
            for (int i = 0; i < 5; ++i) words >> seconds;
        out << "wait " << seconds << "\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(workDir, ec);
    const std::string script = workDir + "/no-player.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host opens it.
    std::ofstream(script) << out.str();
    return playScriptFile(script, workDir, extra);
}

std::string placeholderLines(const std::string& log) {
    std::set<std::string> seen;
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        // insert reports true only for a line not met before, so repeats are dropped and the order
        // of first appearance is kept.
        if ((line.find("missing picture") != std::string::npos || line.find("unreadable picture") != std::string::npos) &&
            seen.insert(line).second)
            out += line + "\n";
    }
    return out;
}

bool ranWithoutJava(const HostProcessResult& result) {
    return result.output.find("running without the Java part") != std::string::npos;
}

}  // namespace support
