// The colour-path game's level files (packaged or downloaded): an entry read and checked whole.
#include <string>

#include "FuzzSupport.h"
#include "pathlink/GlimVaneLevelFile.h"

FUZZ_TARGET {
    fuzz::SetUp();
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    GlimVaneLevelEntry entry;
    std::string why;
    GlimVaneLevelFile::parseEntry(text, 1 + data[0] % 50, &entry, &why);
    return 0;
}
