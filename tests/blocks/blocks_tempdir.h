#pragma once
// A fresh writable folder for one block-game test, with the settings store inside it; both are
// put back and the folder removed afterwards.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace blocks_test {

class BlocksTempDir {
public:
    BlocksTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blocks-XXXXXX").string();
        if (char* made = ::mkdtemp(&pattern[0])) m_path = std::string(made) + "/";
        m_previous = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(m_path);
        engine::UserDefault::getInstance()->setFilePath(m_path + "UserDefault.sqlite");
    }
    ~BlocksTempDir() {
        engine::UserDefault::getInstance()->close();
        engine::FileUtils::getInstance()->setWritablePath(m_previous);
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    BlocksTempDir(const BlocksTempDir&) = delete;
    BlocksTempDir& operator=(const BlocksTempDir&) = delete;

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

    // A record file as the platform writes it: length, payload, end mark (unless left off).
    static std::string record(const std::string& payload, bool endMark = true) {
        std::string out(4, '\0');
        const uint32_t n = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(n >> (8 * i));
        return out + payload + (endMark ? "over" : "");
    }
    static std::string words(std::initializer_list<int32_t> values) {
        std::string out;
        for (int32_t v : values) {
            const uint32_t u = static_cast<uint32_t>(v);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(u >> (8 * i)));
        }
        return out;
    }

private:
    std::string m_path;
    std::string m_previous;
};

}  // namespace blocks_test
