/*
 * Hooks the Java VM into GoogleTest's global set-up and resets the launcher's state around single
 * tests. useJvm must run before the tests start, which calling it from a namespace-scope
 * initializer ensures; JvmScope is then created inside a test.
 */
#include "support/JvmEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace support {
namespace {

class JvmEnvironment : public ::testing::Environment {
public:
    explicit JvmEnvironment(jvm::Options options) : m_options(std::move(options)) {}

    void SetUp() override {
        if (m_options.assetRoot.empty()) {
            const char* res = std::getenv("GAME_RES_ROOT");
            if (res) m_options.assetRoot = res;  // else the launcher's own default
        }
        m_options.vmOptions.push_back("-Xcheck:jni");
        // Many test programs start a VM at once; a small one starts faster.
        m_options.vmOptions.push_back("-XX:+UseSerialGC");
        m_options.vmOptions.push_back("-XX:TieredStopAtLevel=1");
        std::string error;
        ASSERT_TRUE(jvm::start(m_options, &error)) << error;
    }

private:
    jvm::Options m_options;
};

}  // namespace

bool useJvm(const jvm::Options& options) {
    // Only the first call's options take effect; later calls return true and ignore theirs. The
    // new environment belongs to GoogleTest, which deletes it.
    static bool registered = false;
    if (!registered) {
        registered = true;
        ::testing::AddGlobalTestEnvironment(new JvmEnvironment(options));
    }
    return true;
}

JvmScope::JvmScope() { jvm::clearRecord(); }

JvmScope::~JvmScope() {
    jvm::reloadConfig();
    jvm::hide("");
    jvm::clearRecord();
}

}  // namespace support
