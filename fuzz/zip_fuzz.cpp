// The engine's zip reader over a downloaded body.
#include <vector>

#include "FuzzSupport.h"
#include "engine/ZipUtils.h"

FUZZ_TARGET {
    fuzz::SetUp();
    auto zip = engine::ZipFile::createWithBuffer(data, size);
    if (!zip) return 0;
    std::vector<unsigned char> out;
    for (const std::string& name : zip->listFiles()) {
        engine::ZipFile::isSafeEntryName(name);
        zip->getFileData(name, &out);
    }
    return 0;
}
