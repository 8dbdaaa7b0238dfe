#pragma once
// Sprite frames by name: loaded from plist atlases (the frame formats 0 to 3 that atlas tools
// write) or added one by one. Main thread only.
#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // The atlas's texture is its metadata "textureFileName" (beside the plist), else the plist's
    // name with ".png". False (logged) when the plist is missing or malformed. A frame whose
    // rectangle falls outside its texture is left out and logged.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (logged) when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return m_frames.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> m_frames;  // retained
    std::map<std::string, std::set<std::string>> m_framesByFile;
};

}  // namespace engine
