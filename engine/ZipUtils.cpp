/*
 * Reads zip archives held in memory, through libzip. createWithBuffer copies the bytes and opens a
 * read-only archive over that copy, so the object owns all that later reads need. listFiles gives
 * names just as stored, even ones getFileData will refuse, since only getFileData puts a name
 * through isSafeEntryName before looking it up.
 */
#include "engine/ZipUtils.h"

#include <zip.h>

#include <cctype>
#include <new>

namespace engine {

std::unique_ptr<ZipFile> ZipFile::createWithBuffer(const void* data, size_t size) {
    if (!data || size == 0) return nullptr;
    std::unique_ptr<ZipFile> file(new (std::nothrow) ZipFile());
    if (!file) return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data);
    file->m_buffer.assign(bytes, bytes + size);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the bytes with m_buffer, which must stay unchanged while the
    // archive is open.
    zip_source_t* src = zip_source_buffer_create(file->m_buffer.data(), file->m_buffer.size(), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return nullptr;
    }
    file->m_archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!file->m_archive) {
        zip_source_free(src);  // not taken over when the open fails
        return nullptr;
    }
    return file;
}

ZipFile::~ZipFile() {
    // Runs before the members are destroyed, so m_buffer still exists while libzip lets go of it.
    if (m_archive) zip_discard(m_archive);
}

std::vector<std::string> ZipFile::listFiles() const {
    std::vector<std::string> names;
    zip_int64_t n = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name) names.emplace_back(name);
    }
    return names;
}

bool ZipFile::getFileData(const std::string& name, std::vector<unsigned char>* out, size_t maxSize) const {
    if (!out || !isSafeEntryName(name)) return false;
    if (maxSize > kMaxEntrySize) maxSize = kMaxEntrySize;
    // The same raw flag as in listFiles, so listed names match byte for byte.
    zip_int64_t index = zip_name_locate(m_archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return false;
    zip_file_t* entry = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
    if (!entry) return false;
    // Read in chunks rather than trusting the size the archive declares.
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(entry, chunk, sizeof chunk);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        // Tested before appending: exactly maxSize bytes pass, one more fails the whole read.
        if (data.size() + static_cast<size_t>(got) > maxSize) {
            ok = false;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    if (zip_fclose(entry) != 0) ok = false;  // reports a CRC mismatch found at the end
    // On failure *out keeps its old contents.
    if (!ok) return false;
    *out = std::move(data);
    return true;
}

bool ZipFile::isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
    size_t start = 0;
    // Checks each part between slashes of either kind: "a/../b" fails at its second part, while
    // "a..b" is one part and passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
