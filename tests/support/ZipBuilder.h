#pragma once
// Zip archives built in memory with libzip, for the tests of what unpacks them.
#include <string>
#include <vector>

namespace support {

struct ZipEntry {
    std::string name;
    std::string content;  // ignored for folder entries (names ending in '/')
};

// The archive's bytes, entries in the given order, compressed as libzip chooses.
std::vector<unsigned char> MakeZip(const std::vector<ZipEntry>& entries);

}  // namespace support
