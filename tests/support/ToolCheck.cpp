/*
 * Runs a Python script through the shell and gathers its merged output before collecting its exit
 * status.
 */
#include "support/ToolCheck.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace support {

int runToolCheck(const std::string& tool, std::string* output) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::string command = "python3 " + std::string(source ? source : ".") + "/tools/" + tool + " --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    // Reading goes on without an output string, so the tool never stalls on a full pipe.
    while (fgets(buffer, sizeof buffer, pipe))
        if (output) *output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace support
