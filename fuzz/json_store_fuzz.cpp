// The common JSON store (a JSON object in a record file).
#include "FuzzSupport.h"
#include "shell/CComonGameData.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::WriteRecordFile("fuzz_store.dat", data, size);
    ns_common::CComonGameData store("fuzz_store.dat");
    store.GetIntForkey("a", 0);
    store.GetDoubleForkey("b", 0);
    store.GetStrForKey("c", "");
    return 0;
}
