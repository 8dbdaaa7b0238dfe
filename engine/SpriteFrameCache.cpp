/*
 * Loads sprite sheets described by a plist and keeps their frames by name. For each entry,
 * addSpriteFramesWithFile has readFrame decode the geometry, fitsTexture check it and
 * addSpriteFrame store it. m_frames holds one reference per name, and m_framesByFile records the
 * names each plist brought, which serves both removal by file and the loaded check.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Keeps the final slash so a file name can be appended: "ui/hero.plist" gives "ui/", and a path
// without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot before the last slash belongs to a folder, so "v1.2/hero" stays whole while
// "ui/hero.plist" becomes "ui/hero".
std::string withoutExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    // Left at zero when the plist gives none; SpriteFrame::initWithTexture then takes the
    // rectangle's size.
    Size original;
};

// Fails for an unknown format or, in formats 1 to 3, an unreadable rectangle. Offsets and source
// sizes are optional there and keep their defaults when they do not parse.
bool readFrame(const PlistValue& d, int format, FrameGeometry* g) {
    float x = 0, y = 0, w = 0, h = 0;
    switch (format) {
        case 0:
            g->rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat());
            g->offset = Vec2(d["offsetX"].asFloat(), d["offsetY"].asFloat());
            g->original = Size(std::abs(d["originalWidth"].asFloat()), std::abs(d["originalHeight"].asFloat()));
            return true;
        case 1:
        case 2:
            if (!parsePlistRect(d["frame"].asString(), &x, &y, &w, &h)) return false;
            g->rect = Rect(x, y, w, h);
            if (parsePlistPoint(d["offset"].asString(), &x, &y)) g->offset = Vec2(x, y);
            if (parsePlistPoint(d["sourceSize"].asString(), &w, &h)) g->original = Size(w, h);
            // The rotation flag counts only in format 2; format 1 shares this branch but ignores
            // it.
            g->rotated = format == 2 && d["rotated"].asBool();
            return true;
        case 3: {
            float sx = 0, sy = 0, sw = 0, sh = 0;
            if (!parsePlistRect(d["textureRect"].asString(), &x, &y, &w, &h)) return false;
            g->rect = Rect(x, y, w, h);
            // spriteSize, when readable, replaces the size from textureRect while the origin
            // stays.
            if (parsePlistPoint(d["spriteSize"].asString(), &sw, &sh)) g->rect.size = Size(sw, sh);
            if (parsePlistPoint(d["spriteOffset"].asString(), &sx, &sy)) g->offset = Vec2(sx, sy);
            if (parsePlistPoint(d["spriteSourceSize"].asString(), &sw, &sh)) g->original = Size(sw, sh);
            g->rotated = d["textureRotated"].asBool();
            return true;
        }
        default: return false;
    }
}

bool fitsTexture(const FrameGeometry& g, const Texture2D* texture) {
    if (texture->isPlaceholder()) return true;  // a missing atlas is drawn as boxes anyway
    // A rotated frame stores its upright size, so the sides are swapped to get the block in the
    // texture. An upright 30x50 frame at (10,20) covers 50x30 and needs a texture of at least
    // 60x50.
    float w = g.rotated ? g.rect.size.height : g.rect.size.width;
    float h = g.rotated ? g.rect.size.width : g.rect.size.height;
    return g.rect.origin.x >= 0 && g.rect.origin.y >= 0 && w > 0 && h > 0 &&
           g.rect.origin.x + w <= texture->getPixelsWide() && g.rect.origin.y + h <= texture->getPixelsHigh();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();  // lives until the process ends
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    PlistValue::Dict root;
    if (!readPlistFile(plist, &root)) {
        log("SpriteFrameCache: cannot read \"%s\"", plist.c_str());
        return false;
    }
    PlistValue doc = PlistValue::makeDict(root);
    const PlistValue& meta = doc["metadata"];
    int format = meta.has("format") ? meta["format"].asInt() : 0;
    std::string texturePath = textureFile;
    // An explicit texture file is used as given. Otherwise a name from the metadata is taken
    // relative to the plist's folder, and without one "ui/hero.plist" leads to "ui/hero.png".
    if (texturePath.empty()) {
        std::string named = meta["textureFileName"].asString();
        if (named.empty()) named = meta["realTextureFileName"].asString();
        texturePath = named.empty() ? withoutExtension(plist) + ".png" : folderOf(plist) + named;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) return false;
    // Made after the texture check, so a failed load leaves no record. From here on the plist
    // counts as loaded, even if every frame is skipped below.
    std::set<std::string>& names = m_framesByFile[plist];
    for (const auto& entry : doc["frames"].asDict()) {
        FrameGeometry g;
        if (!readFrame(entry.second, format, &g) || !fitsTexture(g, texture)) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" is malformed or outside its texture; skipped",
                entry.first.c_str(), plist.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, g.rect, g.rotated, g.offset, g.original);
        if (!frame) continue;
        addSpriteFrame(frame, entry.first);
        names.insert(entry.first);
        // An alias stores the same frame object under another key, with a reference of its own.
        for (const PlistValue& alias : entry.second["aliases"].asArray()) {
            addSpriteFrame(frame, alias.asString());
            names.insert(alias.asString());
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_framesByFile.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retaining before the old entry is released keeps the frame alive when it is added again
    // under the same name.
    frame->retain();
    // Renames only a frame that is unnamed or still carries the default texture path, so a name
    // given on purpose is kept.
    if (frame->getName().empty() || frame->getName() == (frame->getTexture() ? frame->getTexture()->getPath() : ""))
        frame->setName(name);
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed: a caller that keeps it beyond the entry's removal must retain it.
    return it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    // Drops only the cache's reference. A sprite showing the frame retains the texture itself and
    // goes on drawing.
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_framesByFile.find(plist);
    if (it == m_framesByFile.end()) return;
    // Names already removed one by one are passed over. The record is erased after the loop
    // because the loop walks the set inside it.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    m_framesByFile.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Releases once per name, matching addSpriteFrame: a frame with two aliases has three entries
    // and loses three references.
    for (auto& entry : m_frames) entry.second->release();
    m_frames.clear();
    m_framesByFile.clear();
}

}  // namespace engine
