/*
 * Writes a zip into a growable libzip buffer source, then reads the finished bytes back from that
 * same source.
 */
#include "support/ZipBuilder.h"

#include <zip.h>

#include <cstdio>

namespace support {

std::vector<unsigned char> MakeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
    // zip_close drops the archive's reference to the source; this extra one keeps the buffer
    // readable until zip_source_free.
    zip_source_keep(src);
    for (const auto& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            // libzip adds the trailing slash itself, so "maps/" is passed as "maps".
            zip_dir_add(za, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The content is not copied and is read at zip_close, so entries must stay unchanged until
        // then.
        zip_source_t* data = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
        zip_file_add(za, e.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    std::vector<unsigned char> bytes;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, bytes.data(), bytes.size());
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&error);
    return bytes;
}

}  // namespace support
