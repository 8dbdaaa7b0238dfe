/*
 * Loads armature descriptions from JSON files and keeps them by armature name. A file is read and
 * checked in full into a local list, and its entries reach the map only if all of them passed, so
 * a malformed file leaves the map unchanged. Each entry remembers the config file it came from,
 * which is how a file's armatures are found again for removal. Armature::init() looks entries up
 * here and copies what it needs.
 */
#include "engine/ArmatureDataManager.h"

#include <cmath>

#include <rapidjson/document.h>

#include "engine/FileUtils.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace engine {
namespace {
// More than any real armature holds; a damaged file must not make us allocate wildly.
constexpr size_t kMaxAnimations = 1000;
constexpr size_t kMaxArmatures = 1000;
// This limits the frames of one animation, as kMaxAnimations limits the animations of one armature
// and kMaxArmatures the armatures of one file; none of them is a total over all files.
constexpr size_t kMaxFrames = 1000;
constexpr double kMaxFrameRate = 240;

// Accepts exactly two numbers, each from 0 to 16384 inclusive; on failure *out is left untouched.
bool readSize(const rapidjson::Value& v, Size* out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    double w = v[0].GetDouble(), h = v[1].GetDouble();
    // NaN is neither below 0 nor above 16384, so the range tests alone would let it through.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0 || w > 16384 || h > 16384) return false;
    *out = Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool readArmature(const rapidjson::Value& v, const std::string& file, ArmatureData* out) {
    if (!v.IsObject()) return false;
    auto name = v.FindMember("name");
    // The name becomes the map key, so an empty one is refused.
    if (name == v.MemberEnd() || !name->value.IsString() || name->value.GetStringLength() == 0) return false;
    out->name = name->value.GetString();
    out->configFile = file;
    auto size = v.FindMember("size");
    // The size may be left out, but a present and invalid one fails the armature, and with it the
    // whole file.
    if (size != v.MemberEnd() && !readSize(size->value, &out->size)) return false;
    auto animations = v.FindMember("animations");
    // An armature without animations is valid. It counts as having data, so the player refuses any
    // animation asked of it.
    if (animations == v.MemberEnd()) return true;
    if (!animations->value.IsArray() || animations->value.Size() > kMaxAnimations) return false;
    for (const rapidjson::Value& a : animations->value.GetArray()) {
        if (!a.IsObject()) return false;
        auto aname = a.FindMember("name");
        if (aname == a.MemberEnd() || !aname->value.IsString()) return false;
        ArmatureAnimationData data;
        data.name = aname->value.GetString();
        auto loop = a.FindMember("loop");
        // A field that is absent keeps the default of ArmatureAnimationData; only a present one is
        // checked.
        if (loop != a.MemberEnd()) {
            if (!loop->value.IsBool()) return false;
            data.loop = loop->value.GetBool();
        }
        auto rate = a.FindMember("frameRate");
        if (rate != a.MemberEnd()) {
            if (!rate->value.IsNumber()) return false;
            double r = rate->value.GetDouble();
            // A rate of zero would hold the animation on one frame, and a negative one would give
            // advance() negative frame numbers.
            if (!std::isfinite(r) || r <= 0 || r > kMaxFrameRate) return false;
            data.frameRate = static_cast<float>(r);
        }
        auto frames = a.FindMember("frames");
        if (frames != a.MemberEnd()) {
            if (!frames->value.IsArray() || frames->value.Size() > kMaxFrames) return false;
            for (const rapidjson::Value& f : frames->value.GetArray()) {
                if (!f.IsString()) return false;
                data.frames.push_back(f.GetString());
            }
        }
        out->animations.push_back(data);
    }
    return true;
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    // The sprite frames are loaded first and independently: they are not taken back if the
    // armature file then fails, and an empty plistPath skips this step.
    if (!plistPath.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    return addArmatureFileInfo(configFilePath);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    std::string text = FileUtils::getInstance()->getStringFromFile(configFilePath);
    // An empty file ends here too, and is reported as missing.
    if (text.empty()) {
        log("ArmatureDataManager: missing armature file \"%s\"", configFilePath.c_str());
        return false;
    }
    rapidjson::Document doc;
    parseJson(doc, text.c_str(), text.size());
    std::vector<ArmatureData> read;
    bool ok = !doc.HasParseError() && doc.IsObject();
    if (ok) {
        auto list = doc.FindMember("armatures");
        // The order matters: the member must exist before its value is read, and be an array
        // before its size is asked.
        ok = list != doc.MemberEnd() && list->value.IsArray() && list->value.Size() <= kMaxArmatures;
        if (ok) {
            for (const rapidjson::Value& v : list->value.GetArray()) {
                ArmatureData data;
                if (!readArmature(v, configFilePath, &data)) {
                    ok = false;
                    break;
                }
                read.push_back(data);
            }
        }
    }
    if (!ok) {
        log("ArmatureDataManager: malformed armature file \"%s\"", configFilePath.c_str());
        return false;
    }
    // A name already known is overwritten, and within one file the last entry wins. The entry then
    // belongs to the newer file, so removing the older file no longer removes it.
    for (ArmatureData& data : read) m_armatures[data.name] = data;
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    // The loop header has no increment because erase() already returns the next entry.
    for (auto it = m_armatures.begin(); it != m_armatures.end();) {
        if (it->second.configFile == configFilePath)
            it = m_armatures.erase(it);
        else
            ++it;
    }
}

// The pointer leads into the map, so it must not be kept past a removal of its file or clear().
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : &it->second;
}

void ArmatureDataManager::clear() { m_armatures.clear(); }

}  // namespace engine
