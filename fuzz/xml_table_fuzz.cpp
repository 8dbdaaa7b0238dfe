// The XML string tables.
#include "FuzzSupport.h"
#include "shell/XMLFileUnit.h"

// Loads the input as a table file and looks up a key if init succeeds.
FUZZ_TARGET {
    fuzz::SetUp();
    const std::string path = fuzz::WriteFile("fuzz_table.xml", data, size);
    XMLFileUnit table;
    if (table.init(path)) table.getStringByKey("key");
    return 0;
}
