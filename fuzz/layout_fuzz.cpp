// The JSON layout reader.
#include <string>

#include "FuzzSupport.h"
#include "engine/Ref.h"
#include "engine/ui/GUIReader.h"

// Clearing the pool after each input lets go of the autoreleased objects, so they do not pile up
// over a run.
FUZZ_TARGET {
    fuzz::SetUp();
    engine::ui::GUIReader::getInstance()->widgetFromJsonString(std::string(reinterpret_cast<const char*>(data), size),
                                                                "fuzz.json");
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
