// The skeletal-animation description reader.
#include "FuzzSupport.h"
#include "engine/ArmatureDataManager.h"

// Writes the input to a file first, because the armature manager reads from a path.
FUZZ_TARGET {
    fuzz::SetUp();
    const std::string path = fuzz::WriteFile("fuzz_armature.json", data, size);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
    return 0;
}
