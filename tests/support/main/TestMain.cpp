// The main of every test program: the folders the tests read from, UTC, a fresh writable folder
// per process, so tests that run in parallel never share a settings store or a save file, and a
// fixed seed, so a test that does not seed the app's random numbers still plays the same each run.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "common/PUB_Random.h"

int main(int argc, char** argv) {
    setenv("GAME_SOURCE_DIR", GAME_SOURCE_DIR, 0);
    setenv("GAME_BINARY_DIR", GAME_BINARY_DIR, 0);
    setenv("GAME_RES_ROOT", GAME_RES_ROOT, 0);
    setenv("GAME_PYTHON", GAME_PYTHON, 0);
    setenv("TZ", "UTC", 1);
    tzset();
    std::string dir;
    if (!getenv("GAME_KEEP_WRITABLE_DIR")) {
        char pattern[] = "/tmp/game-test-XXXXXX";
        if (mkdtemp(pattern)) {
            dir = pattern;
            setenv("GAME_WRITABLE_DIR", (dir + "/").c_str(), 1);
        }
    }
    PUB_SeedRandom(20261226);
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return rc;
}
