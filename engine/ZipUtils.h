#pragma once
// The engine's zip reader over a memory buffer (level packs arrive as a downloaded body).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipFile {
public:
    // Opens the archive held in data (copied); null when it is not a zip archive.
    static std::unique_ptr<ZipFile> createWithBuffer(const void* data, size_t size);
    ~ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // Entry names in archive order, as stored (folders end in '/').
    std::vector<std::string> listFiles() const;
    // The whole content of the entry in *out. False when the entry is missing, cannot be read,
    // exceeds maxSize (kMaxEntrySize at most) or has an unsafe name (see isSafeEntryName).
    bool getFileData(const std::string& name, std::vector<unsigned char>* out, size_t maxSize = kMaxEntrySize) const;

    // A name that stays inside the folder it is unpacked into: not empty, not absolute (no leading
    // '/' or '\', no drive letter) and with no ".." part between separators ('/' or '\').
    static bool isSafeEntryName(const std::string& name);

    // A bound on what one entry may unpack to, so a hostile archive cannot exhaust memory.
    static constexpr size_t kMaxEntrySize = 256u * 1024u * 1024u;

private:
    ZipFile() = default;
    std::vector<unsigned char> m_buffer;  // the archive's bytes; libzip reads them in place
    zip* m_archive = nullptr;
};

}  // namespace engine
