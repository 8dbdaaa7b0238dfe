#pragma once
// A temporary folder for one test, removed with its contents afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace services_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-services-XXXXXX").string();
        if (char* made = ::mkdtemp(&pattern[0])) m_path = std::string(made) + "/";
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, with a trailing '/'.
    const std::string& path() const { return m_path; }

    // Writes a file below the folder, making its parent folders.
    std::string write(const std::string& relative, const std::string& content) const {
        std::filesystem::path full = std::filesystem::path(m_path) / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }

private:
    std::string m_path;
};

}  // namespace services_test
