#pragma once
// The skeletal animations known by name. An armature file (the ".ExportJson" beside the atlas
// picture and plist) is, in our own format:
//   { "armatures": [ { "name": "box", "size": [120, 96],
//                      "animations": [ { "name": "open", "loop": false, "frameRate": 12,
//                                        "frames": ["box_0.png", "box_1.png"] },
//                                      { "name": "idle" } ] } ] }
// "size" is optional (the box the armature takes), "loop" defaults to true. An animation's
// "frames" are sprite-frame names of the atlas loaded with the file, shown in turn at "frameRate"
// frames a second (12 when not given); without frames the armature is drawn as a labelled
// placeholder box. Unknown keys are ignored. The bones are not modelled.
#include <map>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct ArmatureAnimationData {
    std::string name;
    bool loop = true;
    float frameRate = 12.f;
    std::vector<std::string> frames;
};

struct ArmatureData {
    std::string name;
    Size size;
    std::vector<ArmatureAnimationData> animations;
    std::string configFile;
};

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Loads the atlas's sprite frames (when a plist is given) and the armatures of the file
    // (found through the search paths). False, with one log line, when the armature file is
    // missing or malformed; its armatures are then unknown.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& configFilePath);
    void removeArmatureFileInfo(const std::string& configFilePath);
    // Null when no loaded file names the armature.
    const ArmatureData* getArmatureData(const std::string& name) const;
    // Forgets every armature (tests).
    void clear();

private:
    ArmatureDataManager() = default;
    std::map<std::string, ArmatureData> m_armatures;
};

}  // namespace engine
