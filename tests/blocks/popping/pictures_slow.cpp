// The block-popping pictures in res/ are those their generator draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(PopPictures, theResourcesMatchTheirGenerator) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const char* python = std::getenv("GAME_PYTHON");
    // Both streams are joined, so the generator's error text reaches the failure message. Without
    // the environment variables it runs python3 from the current directory.
    const std::string command =
        std::string(python ? python : "python3") + " " + (source ? source : ".") + "/tools/gen_popping_pictures.py --check 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    // release() hands the pipe over, so it is closed once and its exit status can be read.
    EXPECT_EQ(pclose(pipe.release()), 0) << output;
}

}  // namespace
