#pragma once
// Temporary folders for tests, removed with their contents afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace support {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "game-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* made = ::mkdtemp(&pattern[0])) m_path = std::string(made) + "/";
    }
    virtual ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, with a trailing '/'.
    const std::string& path() const { return m_path; }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_path + name); }

    std::string readRaw(const std::string& name) const {
        std::ifstream in(m_path + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeRaw(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_path + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Writes a file below the folder, making its parent folders; returns its full path.
    std::string write(const std::string& relative, const std::string& content) const {
        std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }

private:
    std::string m_path;
};

// A temporary folder made the engine's writable folder, with the settings store inside it, while
// it lives; both are put back afterwards.
class WritableTempDir : public TempDir {
public:
    explicit WritableTempDir(const std::string& prefix = "game-writable") : TempDir(prefix) {
        m_previous = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(path());
        engine::UserDefault::getInstance()->setFilePath(path() + "UserDefault.sqlite");
    }
    ~WritableTempDir() override {
        engine::UserDefault::getInstance()->close();
        engine::FileUtils::getInstance()->setWritablePath(m_previous);
    }

private:
    std::string m_previous;
};

}  // namespace support
