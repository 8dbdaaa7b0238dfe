// The property-list reader (atlases, particle files) and its point texts.
#include <string>

#include "FuzzSupport.h"
#include "engine/Plist.h"

FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue::Dict root;
    engine::parsePlist(text, &root);
    float x = 0, y = 0;
    engine::parsePlistPoint(text, &x, &y);
    return 0;
}
