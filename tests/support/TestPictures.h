#pragma once
// Small pictures the drawing tests build their scenes from.
#include <string>

namespace support {

// A 20 x 10 PNG, its left half red and its right half green; false when it cannot be written.
bool writeRedGreenHalvesPng(const std::string& path);

}  // namespace support
