/*
 * Creates a uniquely named folder, points the engine's FileUtils at it and undoes both on
 * destruction. The path is restored before the folder is deleted, so the engine is not left
 * pointing at a removed folder. Since each object puts back the path it found, overlapping objects
 * must be destroyed in reverse order of creation.
 */
#pragma once
// A fresh temporary folder for one test, made the engine's writable folder while it lives and
// removed with its contents afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/FileUtils.h"

namespace common_test {

class WritableTempDir {
public:
    WritableTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "platform-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable buffer. On failure m_path stays
        // empty and the destructor deletes nothing.
        if (char* made = ::mkdtemp(&pattern[0])) {
            m_path = std::string(made) + "/";
        }
        m_previous = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(m_path);
    }
    ~WritableTempDir()
    {
        engine::FileUtils::getInstance()->setWritablePath(m_previous);
        std::error_code ec;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ec);
        }
    }
    // A copy would delete the same folder and restore the path a second time.
    WritableTempDir(const WritableTempDir&) = delete;
    WritableTempDir& operator=(const WritableTempDir&) = delete;

    // The folder, with a trailing '/'.
    const std::string& path() const { return m_path; }

    std::string readRaw(const std::string& name) const
    {
        std::ifstream in(m_path + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeRaw(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_path + name, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::string m_path;
    std::string m_previous;
};

}  // namespace common_test
