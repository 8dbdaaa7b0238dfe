// The click-plus-one save ("ADDONE.data": JSON in a record file) and its position text.
#include <string>

#include "FuzzSupport.h"
#include "addone/AddOneSaveFile.h"

FUZZ_TARGET {
    fuzz::SetUp();
    AddOnePosition position;
    AddOneSaveFile::parsePosition(std::string(reinterpret_cast<const char*>(data), size), position);
    fuzz::WriteRecordFile("fuzz_addone.data", data, size);
    auto save = AddOneSaveFile::open("fuzz_addone.data");
    if (save) save->readGameData();
    return 0;
}
