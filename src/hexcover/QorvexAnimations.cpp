/*
 * Loads and starts the puzzle's two armatures through one shared helper. Each name serves both as
 * the stem of its files and as the key under which the armature data is looked up, so a file and
 * its armature must be renamed together.
 */
#include "hexcover/QorvexAnimations.h"

#include <string>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

const char* const kBackAnimation = "liubianxing beijing donghua";
const char* const kBackFolder = "homeLayer/bacAnimation/";
const char* const kBoxAnimation = "liubianxing baoxiang";
const char* const kBoxFolder = "levelsLayer/boxAnimation/";

// The armature of folder + name with its atlas, playing its first animation; null without its file.
engine::Armature* playArmature(const std::string& folder, const std::string& name) {
    // The box, for instance, needs "levelsLayer/boxAnimation/liubianxing baoxiang.ExportJson".
    // Only this file is checked for; the atlas pair is not.
    const std::string config = folder + name + ".ExportJson";
    if (!engine::FileUtils::getInstance()->isFileExist(config)) return nullptr;
    engine::ArmatureDataManager* data = engine::ArmatureDataManager::getInstance();
    // The data manager keeps what it has loaded, so the files are registered only while the name
    // is still unknown to it.
    if (!data->getArmatureData(name)) data->addArmatureFileInfo(folder + name + "0.png", folder + name + "0.plist", config);
    engine::Armature* armature = engine::Armature::create(name);
    if (armature) armature->getAnimation()->playWithIndex(0);
    return armature;
}

}  // namespace

void QorvexAddBackgroundAnimation(engine::Node* parent) {
    engine::Armature* armature = playArmature(kBackFolder, kBackAnimation);
    if (!armature) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    armature->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    parent->addChild(armature, 1);
}

engine::Armature* QorvexCreateBoxAnimation() { return playArmature(kBoxFolder, kBoxAnimation); }
