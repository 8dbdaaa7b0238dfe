// Every sound file the library's code names is packaged where the app's search paths find it, is
// in the format its extension says, and decodes on a sound device (SDL's dummy driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "shell/AppDelegate.h"

namespace {

// The sound names written in the library's sources, as the games pass them to the engine.
std::set<std::string> soundNamesInTheCode() {
    const std::regex literal("\"([A-Za-z0-9_/.+-]+\\.(mp3|wav|ogg))\"");
    std::set<std::string> names;
    const std::filesystem::path src = std::filesystem::path(std::getenv("GAME_SOURCE_DIR")) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

std::string head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string out(n, '\0');
    in.read(&out[0], static_cast<std::streamsize>(n));
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

// The container its extension promises: RIFF/WAVE, or MPEG audio (an ID3 tag or a frame sync).
bool formatMatchesExtension(const std::string& path) {
    const std::string h = head(path, 12);
    const std::string ext = path.substr(path.rfind('.'));
    if (ext == ".wav") return h.size() == 12 && h.compare(0, 4, "RIFF") == 0 && h.compare(8, 4, "WAVE") == 0;
    if (ext == ".mp3") {
        if (h.size() < 3) return false;
        const unsigned char b0 = static_cast<unsigned char>(h[0]), b1 = static_cast<unsigned char>(h[1]);
        return h.compare(0, 3, "ID3") == 0 || (b0 == 0xFF && (b1 & 0xE0) == 0xE0);
    }
    if (ext == ".ogg") return h.compare(0, 4, "OggS") == 0;
    return false;
}

class PackagedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        files->setResourceRoot(std::getenv("GAME_RES_ROOT"));
        audio->reset();
        std::string error;
        ASSERT_TRUE(audio->openDevice(&error)) << error;
    }
    void TearDown() override {
        audio->closeDevice();
        audio->reset();
        files->setSearchPaths({});
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
};

TEST_F(PackagedSounds, EverySoundTheCodeNamesIsPackagedInItsFormatAndDecodes) {
    const std::set<std::string> names = soundNamesInTheCode();
    // The chess effects, the block games' folders, the puzzles' gv_sound and the button press.
    ASSERT_GE(names.size(), 34u);
    for (const char* language : {"zh", "en"}) {
        files->setSearchPaths(AppDelegate::searchPaths(language));
        for (const std::string& name : names) {
            const std::string path = files->fullPathForFilename(name);
            ASSERT_FALSE(path.empty()) << name << " is not packaged (" << language << ")";
            EXPECT_TRUE(formatMatchesExtension(path)) << path;
            engine::Log::clear();
            audio->preloadEffect(name);
            EXPECT_FALSE(engine::Log::contains("AudioEngine:")) << name << " does not decode";
            audio->unloadEffect(name);
        }
    }
}

}  // namespace
