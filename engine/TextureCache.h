#pragma once
// The texture cache: one texture per picture file, found through the search paths. A picture's
// size comes from its PNG or JPEG header; its pixels are decoded only when it is drawn.
//
// A missing picture gets a placeholder texture of a stated size: the size set for its name,
// else the default (64 x 64). It is logged once per name:
//   TextureCache: missing picture "a/b.png", placeholder 64x64
// A missing picture is looked for again on the next request, so a file that appears later
// (a downloaded pack) is picked up; a picture in the writable folder that was written again is
// read again. Main thread only, like the nodes that use it.
//
// A name asked for before is answered from a table of names while the file look-ups stand
// (FileUtils' generation), so a picture already loaded costs no walk of the search paths.
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/Types.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // Never null for a non-empty name: a missing or unreadable picture gives its placeholder.
    // Null for an empty name.
    Texture2D* addImage(const std::string& filename);
    // As above, but a missing picture gets `placeholderSize` (unless a size is set for its name).
    Texture2D* addImage(const std::string& filename, const Size& placeholderSize);
    // A picture made in memory (for example from downloaded bytes), cached under key; it replaces
    // what was cached under the key. Null when the image is null or empty.
    Texture2D* addImage(Image* image, const std::string& key);
    // The texture cached for the name (or full path); null when none.
    Texture2D* getTextureForKey(const std::string& key) const;
    // True when the picture file exists through the search paths.
    static bool pictureExists(const std::string& filename);

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture, the placeholder sizes set by name, and the missing-picture log memory.
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

    // Placeholder sizes: by picture name, and the default for names without one.
    void setPlaceholderSize(const std::string& filename, const Size& size);
    void setDefaultPlaceholderSize(const Size& size) { m_defaultPlaceholder = size; }
    Size getPlaceholderSize(const std::string& filename) const;
    // Reads "name width height" lines (# starts a comment) from a file through the search paths;
    // the number of sizes read, -1 when the file is missing.
    int loadPlaceholderSizes(const std::string& listFile);

    // Reads a picture's size from its header; false when missing or neither PNG nor JPEG.
    static bool readPictureSize(const std::string& fullPath, int* width, int* height);

private:
    TextureCache() = default;
    Texture2D* placeholderFor(const std::string& filename, const Size& size, const char* why);

    std::map<std::string, Texture2D*> m_textures;  // retained; by full path, placeholders by "?name"
    // Relative names to their textures in m_textures, under the look-up generation they were
    // found in; pictures of the writable folder (checked each time) and placeholders are not kept.
    struct Known {
        Texture2D* texture = nullptr;
        unsigned generation = 0;
    };
    std::unordered_map<std::string, Known> m_byName;
    // Pictures in the writable folder can be written again while the app runs (downloaded heads,
    // ad pictures): the cached texture is used only while the file is the one it was read from.
    // Timestamps are too coarse to tell two quick writes apart, so the content decides.
    struct FileStamp {
        long long size = -1;
        unsigned long long hash = 0;
        bool operator==(const FileStamp& o) const { return size == o.size && hash == o.hash; }
    };
    static FileStamp stampOf(const std::string& fullPath);
    std::map<std::string, FileStamp> m_stamps;
    std::map<std::string, Size> m_placeholderSizes;
    std::set<std::string> m_loggedMissing;
    Size m_defaultPlaceholder{64, 64};
};

}  // namespace engine
