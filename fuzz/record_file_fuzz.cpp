// The record file's reader over any file content.
#include "FuzzSupport.h"
#include "common/CFileRD.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::WriteFile("fuzz.rd", data, size);
    CFileRD file("fuzz.rd");
    char* out = nullptr;
    int n = 0;
    file.Read(out, n);
    if (out) CFileRD::ReleaseBuff(out);
    return 0;
}
