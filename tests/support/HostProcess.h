#pragma once
// The desktop host of this build run as a child process: its exit status, its output, and the
// snapshots a script makes it write. Game tests play their host scripts through this.
#include <string>
#include <vector>

namespace support {

struct HostProcessResult {
    int status = -1;     // the exit status; -1 when it did not exit normally or was killed
    std::string output;  // standard output and error together
};

std::string hostBinaryPath();

// Runs the host with these arguments (after the program name); a run longer than the bound is
// killed and fails.
HostProcessResult runHostProcess(const std::vector<std::string>& args, int timeoutSeconds = 120);

// A script under the source tree (for example "tests/addone/host_addone.txt") played headless
// with the scene and seed its own "# host:" line names, the writable folder workDir + "/writable"
// and the snapshots in workDir + "/shots".
HostProcessResult playHostScript(const std::string& scriptInSourceTree, const std::string& workDir,
                                 const std::vector<std::string>& extra = {});
// The same with another --seed, and --scene when scene is not empty.
HostProcessResult playHostScript(const std::string& scriptInSourceTree, const std::string& scene, long seed,
                                 const std::string& workDir, const std::vector<std::string>& extra = {});

// The same script with the player's taps, drags, keys and typing after the snapshot named
// fromSnapshot (all of them when empty) replaced by waits of the same length: the same run in
// which the player does nothing, for the tests that show the player's inputs mattered.
HostProcessResult playHostScriptWithoutPlayer(const std::string& scriptInSourceTree, const std::string& fromSnapshot,
                                              const std::string& workDir, const std::vector<std::string>& extra = {});

// True when the host ran without the Java part (the sanitizer builds).
bool ranWithoutJava(const HostProcessResult& result);

// The lines of a host's log that name a picture drawn as a placeholder, each once.
std::string placeholderLines(const std::string& log);

std::string readWholeFile(const std::string& path);

}  // namespace support
