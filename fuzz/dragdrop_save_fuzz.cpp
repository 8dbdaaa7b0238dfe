// The drag-and-drop block game's save ("data.json" in a record file).
#include "FuzzSupport.h"
#include "blocks/dragdrop/FreeSaveFile.h"

FUZZ_TARGET {
    fuzz::SetUp();
    fuzz::WriteRecordFile("fuzz_data.json", data, size);
    FreeSaveFile save("fuzz_data.json");
    const SAVE_DATA_VALUE record = save.getLocalData();
    FreeSaveIsPlayable(record);
    return 0;
}
