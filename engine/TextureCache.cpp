/*
 * Turns picture names into shared textures. addImage asks the name table first, then resolves the
 * full path, then looks in m_textures, and only after that reads the header and makes a texture; a
 * name that can't be found or read goes to placeholderFor. m_textures owns one reference per entry
 * while m_byName holds bare pointers to the same textures, so dropping a picture must clear the
 * names too.
 */
#include "engine/TextureCache.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();  // lives until the process ends
    return instance;
}

bool TextureCache::pictureExists(const std::string& filename) {
    return !filename.empty() && !FileUtils::getInstance()->fullPathForFilename(filename).empty();
}

bool TextureCache::readPictureSize(const std::string& fullPath, int* width, int* height) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    // A PNG says its size in the first 24 bytes; a JPEG's frame header may come after large
    // metadata blocks, so JPEG files are read whole.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    // A file shorter than 24 bytes leaves the rest of the vector as zeros; the cut keeps them from
    // being read as file data.
    head.resize(size_t(in.gcount()));
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8) {
        std::vector<unsigned char> all(head);
        // The stream stands just after the head, so appending the rest gives the whole file.
        all.insert(all.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return Image::readImageSize(all.data(), all.size(), width, height);
    }
    return Image::readImageSize(head.data(), head.size(), width, height);
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    return addImage(filename, Size::ZERO);
}

Texture2D* TextureCache::addImage(const std::string& filename, const Size& placeholderSize) {
    if (filename.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    // Taken before the look-up: a change meanwhile leaves the name's entry stale at once.
    const unsigned generation = files->getLookupGeneration();
    auto known = m_byName.find(filename);
    // An entry of an older generation is passed over; remember overwrites it once the name is
    // found again.
    if (known != m_byName.end() && known->second.generation == generation) return known->second.texture;
    std::string full = files->fullPathForFilename(filename);
    // The cached lookup answers only regular files, so a folder of that name reads as missing.
    if (full.empty()) return placeholderFor(filename, placeholderSize, "missing picture");
    const std::string writable = files->getWritablePath();
    const bool rewritable = !writable.empty() && full.compare(0, writable.size(), writable) == 0;
    // An absolute name is looked for on the disk each time, as FileUtils does.
    auto remember = [&](Texture2D* texture) {
        if (!rewritable && filename[0] != '/') m_byName[filename] = Known{texture, generation};
        return texture;
    };
    // The stamp is taken before the header is read. If the file is written in between, the stored
    // stamp is the older one, and the next request sees a difference and reads the file again.
    const FileStamp stamp = rewritable ? stampOf(full) : FileStamp();
    auto it = m_textures.find(full);
    if (it != m_textures.end()) {
        auto stamped = m_stamps.find(full);
        // A writable picture without a stamp counts as changed, just like one whose bytes differ.
        if (!rewritable || (stamped != m_stamps.end() && stamped->second == stamp)) return remember(it->second);
        // Both it and stamped point at erased entries after this call, so the code below starts
        // again from the path.
        removeTexture(it->second);  // sprites that show the old picture keep their own reference
    }
    int w = 0, h = 0;
    // Nothing is stored under the path here, so an unreadable file is tried again on the next
    // request.
    if (!readPictureSize(full, &w, &h)) return placeholderFor(filename, placeholderSize, "unreadable picture");
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    texture->initWithFile(filename, full, w, h);
    m_textures[full] = texture;  // the cache keeps the first reference
    if (rewritable) m_stamps[full] = stamp;
    return remember(texture);
}

// Reads and hashes the whole file, so a request for a writable picture costs a full read even when
// its texture is cached. Empty data gives size 0 and the hash's start value, which still differs
// from a default stamp.
TextureCache::FileStamp TextureCache::stampOf(const std::string& fullPath) {
    FileStamp stamp;
    const std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    stamp.size = static_cast<long long>(bytes.size());
    unsigned long long h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ULL;
    stamp.hash = h;
    return stamp;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty() || image->getWidth() <= 0 || image->getHeight() <= 0) return nullptr;
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    // The new texture is complete before the old one goes, so a failed image leaves the cached one
    // in place.
    removeTextureForKey(key);
    m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::placeholderFor(const std::string& filename, const Size& size, const char* why) {
    // The size set for the name wins, then the caller's if both sides are positive, then the
    // default. A caller passing 32x0 for a name without a set size gets the default.
    Size stated = m_placeholderSizes.count(filename)
                      ? m_placeholderSizes[filename]
                      : (size.width > 0 && size.height > 0 ? size : m_defaultPlaceholder);
    std::string key = "?" + filename;
    auto it = m_textures.find(key);
    // The cached placeholder has whole pixels, so the stated size is rounded the same way first:
    // 63.6 x 40.2 is compared as 64 x 40. Without this a fractional size would make a new texture
    // on each request.
    if (it != m_textures.end() && it->second->getContentSize().equals(Size(float(int(stated.width + 0.5f)), float(int(stated.height + 0.5f)))))
        return it->second;
    if (m_loggedMissing.insert(filename).second)
        log("TextureCache: %s \"%s\", placeholder %dx%d", why, filename.c_str(), int(stated.width + 0.5f),
            int(stated.height + 0.5f));
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    texture->initAsPlaceholder(filename, stated);
    if (it != m_textures.end()) {
        // Another size replaces the entry; nodes that retained the old placeholder keep it.
        it->second->release();
        it->second = texture;
    } else {
        m_textures[key] = texture;
    }
    return texture;
}

// Tries the key as stored, then its resolved path, then the placeholder. A loaded picture thus
// wins over a placeholder left from the time its file was missing.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (!full.empty()) {
        it = m_textures.find(full);
        if (it != m_textures.end()) return it->second;
    }
    it = m_textures.find("?" + key);
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            m_byName.clear();  // rare; whichever names led here must look again
            it->second->release();
            // The stamp goes first, because it->first is gone once the entry is erased.
            m_stamps.erase(it->first);
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* texture = getTextureForKey(key)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    for (auto& entry : m_textures) entry.second->release();
    m_textures.clear();
    m_byName.clear();
    m_stamps.clear();
    m_placeholderSizes.clear();
    m_loggedMissing.clear();
    m_defaultPlaceholder = Size(64, 64);
}

// A size with a zero or negative side is ignored and leaves the earlier one. A placeholder already
// made keeps its size until the name is requested again through addImage.
void TextureCache::setPlaceholderSize(const std::string& filename, const Size& size) {
    if (size.width <= 0 || size.height <= 0) return;
    m_placeholderSizes[filename] = size;
}

Size TextureCache::getPlaceholderSize(const std::string& filename) const {
    auto it = m_placeholderSizes.find(filename);
    return it != m_placeholderSizes.end() ? it->second : m_defaultPlaceholder;
}

int TextureCache::loadPlaceholderSizes(const std::string& listFile) {
    if (!FileUtils::getInstance()->isFileExist(listFile)) return -1;
    std::istringstream in(FileUtils::getInstance()->getStringFromFile(listFile));
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string name;
        float w = 0, h = 0;
        // A line that is incomplete or out of range is skipped without a message. "a.png 120 40 #
        // wide" sets 120 x 40, while a name with a space in it fails, as its second word is read
        // as the width. A repeated name counts twice and the later size stays.
        if (fields >> name >> w >> h && w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide) {
            m_placeholderSizes[name] = Size(w, h);
            ++count;
        }
    }
    return count;
}

}  // namespace engine
