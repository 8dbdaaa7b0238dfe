/*
 * Turns the text of a TMX map into a node whose children are layers of tile ids, along with
 * tileset ranges and properties. create and createWithXML pass the text and a path to init, which
 * sets up a MapReader that writes straight into the map's own tileset and tile property members.
 * Order matters: map attributes come first, then the tilesets, then storeProperties, and the
 * layers last, because readData checks tile ids against the finished tileset list. A reading error
 * is logged by MapReader::fail and travels back to init as false.
 */
#include "engine/TMXTiledMap.h"

#include <tinyxml2.h>
#include <zlib.h>
#include <zstd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// A layer larger than this is taken for a damaged file rather than allocated.
constexpr long long kMaxLayerTiles = 1LL << 22;
// Bounds a stated tilecount and a tile's local id. With first ids below 2^28, the sum of a first
// id and a local id still fits in 32 bits.
constexpr long long kMaxTileCount = 1LL << 24;

// The whole text must be one decimal number, with white space allowed around it: " 12 " gives 12,
// while "12px" and "" fail. On failure *out is left alone.
bool parseLong(const char* text, long long* out) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    // strtoll reports overflow through errno and does not clear it on success, so an old error
    // would otherwise look like a new one.
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(text, &end, 10);
    if (errno != 0 || end == text) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    *out = v;
    return true;
}

// An attribute that must hold a whole number in [lo, hi]; fallback when absent.
bool intAttribute(const tinyxml2::XMLElement* e, const char* name, long long lo, long long hi, long long fallback,
                  long long* out) {
    const char* text = e->Attribute(name);
    // The fallback is not checked against lo and hi. Callers use one outside the range, such as -1
    // for tilecount, to tell an absent attribute from a stated one.
    if (!text) {
        *out = fallback;
        return true;
    }
    long long v = 0;
    if (!parseLong(text, &v) || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// An absent attribute and an empty one look the same to the caller; code that must tell them apart
// asks the element itself.
std::string attr(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

TMXProperty::Type propertyType(const std::string& t) {
    if (t == "int") return TMXProperty::Type::INT;
    if (t == "float") return TMXProperty::Type::FLOAT;
    if (t == "bool") return TMXProperty::Type::BOOL;
    if (t == "color") return TMXProperty::Type::COLOR;
    if (t == "file") return TMXProperty::Type::FILE;
    if (t == "object") return TMXProperty::Type::OBJECT;
    if (t == "class") return TMXProperty::Type::CLASS;
    // An absent type lands here too, as does any name not listed above.
    return TMXProperty::Type::STRING;
}

TMXProperties readProperties(const tinyxml2::XMLElement* owner) {
    TMXProperties props;
    const tinyxml2::XMLElement* list = owner->FirstChildElement("properties");
    if (!list) return props;
    for (const tinyxml2::XMLElement* p = list->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        const char* name = p->Attribute("name");
        // A property without a name is skipped, not treated as an error.
        if (!name) continue;
        const char* value = p->Attribute("value");
        if (!value) value = p->GetText();  // multi-line strings are stored as the element's text
        // emplace keeps the first property when a name is repeated. One with neither attribute nor
        // text is stored as an empty string.
        props.emplace(name, TMXProperty(propertyType(attr(p, "type")), value ? value : ""));
    }
    return props;
}

// Gives 0 to 63, or -1 for a character outside the alphabet. '=' also gives -1, so the decoder
// handles padding before it calls this.
int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// White space is dropped first, since map files indent and wrap the data; then each four
// characters give up to three bytes. Empty text succeeds with no bytes, which readData later
// refuses by size.
bool decodeBase64(const char* text, std::vector<unsigned char>* out) {
    std::string clean;
    for (const char* p = text; *p; ++p)
        if (!isspace(static_cast<unsigned char>(*p))) clean.push_back(*p);
    if (clean.size() % 4 != 0) return false;
    out->clear();
    out->reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const unsigned char c = static_cast<unsigned char>(clean[i + k]);
            if (c == '=') {
                // Padding only at the very end, and only in the last two places.
                if (i + 4 != clean.size() || k < 2) return false;
                v[k] = 0;
                ++padding;
            } else {
                // Once a '=' is seen nothing but '=' may follow, so "AB=C" is refused.
                if (padding) return false;
                v[k] = base64Value(c);
                if (v[k] < 0) return false;
            }
        }
        // Four 6-bit values make 24 bits, taken out from the top byte down. "AQAA" has the values
        // 0, 16, 0, 0, so bits is 16 << 12 = 0x010000 and the bytes are 1, 0, 0.
        const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out->push_back(static_cast<unsigned char>(bits >> 16));
        // One '=' leaves two bytes in the last group and two leave one, so "AQAAAA==" decodes to
        // the four bytes of a single tile id.
        if (padding < 2) out->push_back(static_cast<unsigned char>(bits >> 8));
        if (padding < 1) out->push_back(static_cast<unsigned char>(bits));
    }
    return true;
}

// Inflates into exactly `expected` bytes; more output than that is refused without being made.
bool inflateBounded(const std::vector<unsigned char>& in, bool gzip, size_t expected, std::vector<unsigned char>* out,
                    const char** why) {
    // zlib counts its input in a uInt; a longer buffer would be cut short by the cast below.
    if (in.size() > std::numeric_limits<uInt>::max()) {
        *why = "compressed data too large";
        return false;
    }
    z_stream s;
    // Zeroed allocator fields make zlib use its own malloc and free, and inflateInit2 reads them,
    // so this must come first.
    memset(&s, 0, sizeof s);
    // 15 is the largest window size; adding 16 makes zlib expect a gzip header in place of a zlib
    // one.
    if (inflateInit2(&s, gzip ? 15 + 16 : 15) != Z_OK) {
        *why = "no inflater";
        return false;
    }
    // The one spare byte is how too much output shows: a stream that fills it has passed the
    // limit. readData asks for at most 2^22 ids of 4 bytes, so the size fits a uInt.
    out->assign(expected + 1, 0);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out->data();
    s.avail_out = static_cast<uInt>(out->size());
    // All the input and all the room are given at once, so a complete stream ends in this single
    // call.
    const int rc = inflate(&s, Z_FINISH);
    const size_t produced = out->size() - s.avail_out;
    inflateEnd(&s);
    // Tested before rc, because a stream stopped by a full buffer also fails to reach Z_STREAM_END
    // and would be reported as broken.
    if (produced > expected) {
        *why = "compressed data larger than the layer";
        return false;
    }
    if (rc != Z_STREAM_END) {
        *why = "broken compressed data";
        return false;
    }
    // Output shorter than expected still succeeds here; readData compares the final size.
    out->resize(produced);
    return true;
}

// Keeps the same contract as inflateBounded, including the spare byte. Every way out of the loop
// passes through ZSTD_freeDCtx, so the loop must be left by break, not return.
bool zstdBounded(const std::vector<unsigned char>& in, size_t expected, std::vector<unsigned char>* out,
                 const char** why) {
    ZSTD_DCtx* ctx = ZSTD_createDCtx();
    if (!ctx) {
        *why = "no decompressor";
        return false;
    }
    out->assign(expected + 1, 0);
    ZSTD_inBuffer input = {in.data(), in.size(), 0};
    ZSTD_outBuffer output = {out->data(), out->size(), 0};
    bool ok = false;
    *why = "broken compressed data";
    while (true) {
        // Each call moves input.pos and output.pos on. The result is 0 once a frame is fully
        // decoded and flushed; otherwise it is an error or a hint that more is to come.
        const size_t r = ZSTD_decompressStream(ctx, &output, &input);
        if (ZSTD_isError(r)) break;
        if (output.pos > expected) {
            *why = "compressed data larger than the layer";
            break;
        }
        if (r == 0) {
            // The first frame must use up the input: trailing bytes or a second frame make the
            // data count as broken.
            ok = input.pos == input.size;
            break;
        }
        if (input.pos == input.size && output.pos < output.size) break;  // cut short
    }
    ZSTD_freeDCtx(ctx);
    if (ok) out->resize(output.pos);
    return ok;
}

}  // namespace

// Tries a bool's words first, then an exact whole number, then a number with a fraction or
// exponent, cut toward zero: "2.9" gives 2 and "1e3" gives 1000. A BOOL property with text other
// than "true" or "false" gives the fallback without being tried as a number.
int TMXProperty::asInt(int fallback) const {
    if (m_type == Type::BOOL) return m_text == "true" ? 1 : (m_text == "false" ? 0 : fallback);
    long long v = 0;
    if (parseLong(m_text.c_str(), &v) && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return static_cast<int>(v);
    // A number with a fraction or an exponent is compared in double before it is converted: in
    // float, 2147483647 and 2147483648 are one value and the conversion of it undefined.
    const char* text = m_text.c_str();
    char* end = nullptr;
    errno = 0;
    const double d = strtod(text, &end);
    if (end == text || *end || errno != 0 || !std::isfinite(d)) return fallback;
    if (d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max()))
        return static_cast<int>(d);
    // Whole numbers too large for an int arrive here as well: "3000000000" passes parseLong, fails
    // its range test, and is then read again by strtod.
    log("tile property %s is out of an int's range", text);
    return fallback;
}

// Unlike asInt, the declared type plays no part, so a bool's "true" gives the fallback.
float TMXProperty::asFloat(float fallback) const {
    const char* text = m_text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = strtod(text, &end);
    // The range is tested in double, since converting a value beyond float's range would be
    // undefined.
    if (end == text || *end || errno != 0 || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return fallback;
    return static_cast<float>(v);
}

// Goes by the text alone, whatever the declared type. The match is exact, so "True" or "2" gives
// the fallback.
bool TMXProperty::asBool(bool fallback) const {
    if (m_text == "true" || m_text == "1") return true;
    if (m_text == "false" || m_text == "0") return false;
    return fallback;
}

// gids must hold width * height entries, row by row. That is not checked here: readData ensures
// it, and the lookups index the vector relying on it. The integer sizes are kept beside
// m_layerSize for that indexing.
bool TMXLayer::init(std::string name, int width, int height, std::vector<uint32_t> gids, TMXProperties properties) {
    if (!Node::init()) return false;
    m_layerName = std::move(name);
    setName(m_layerName);
    m_width = width;
    m_height = height;
    m_layerSize = Size(static_cast<float>(width), static_cast<float>(height));
    m_gids = std::move(gids);
    m_properties = std::move(properties);
    return true;
}

uint32_t TMXLayer::getTileGIDWithFlagsAt(const Vec2& tileCoordinate) const {
    // floor rather than a cast, so that -0.5 becomes -1 and is outside; a cast would turn it into
    // column 0.
    const float fx = std::floor(tileCoordinate.x);
    const float fy = std::floor(tileCoordinate.y);
    // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison,
    // also returns 0.
    if (!(fx >= 0 && fy >= 0 && fx < m_width && fy < m_height)) return 0;
    // In a layer 10 tiles wide, position (3.7, 2) reads index 2 * 10 + 3 = 23.
    return m_gids[static_cast<size_t>(fy) * m_width + static_cast<size_t>(fx)];
}

// A stored 0x80000005 comes back as 5.
uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate) const {
    return getTileGIDWithFlagsAt(tileCoordinate) & ~kTMXFlagsMask;
}

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(tmxFile);
    if (path.empty()) {
        log("tile map %s: no such file", tmxFile.c_str());
        return nullptr;
    }
    // The full path tells init which folder tilesets are relative to; the name as the caller gave
    // it appears in log lines.
    return createInstance<TMXTiledMap>(files->getStringFromFile(path), path, tmxFile);
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxText, const std::string& resourcePath) {
    // init keeps the path up to its last slash, so the added "/" makes the whole of resourcePath
    // the folder: "maps" becomes "maps/".
    return createInstance<TMXTiledMap>(tmxText, resourcePath + "/", std::string("(text)"));
}

// Returns a reference into the map's own table, or to one shared empty set when the tile has no
// entry, so a lookup adds nothing to the table.
const TMXProperties& TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    static const TMXProperties kNone;
    auto it = m_tileProperties.find(gid & ~kTMXFlagsMask);
    return it == m_tileProperties.end() ? kNone : it->second;
}

// Layers from groups are found too, because init adds them as direct children. When names repeat,
// the first match in child order is returned; children that are not layers are passed over.
TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : getChildren())
        if (auto* layer = dynamic_cast<TMXLayer*>(child))
            if (layer->getLayerName() == layerName) return layer;
    return nullptr;
}

namespace {

// Working state for one run of TMXTiledMap::init. The two pointers lead to members of the map
// being built and must be set before any method runs. Call readTilesetElement for each tileset,
// then storeProperties, then readData for the layers.
struct MapReader {
    std::string folder;  // of the map file, with a trailing '/'
    std::string what;    // for the log
    std::vector<TMXTilesetInfo>* tilesets;
    std::map<uint32_t, TMXProperties>* tileProperties;
    // Properties are held back, keyed by global id, because a tileset read later may turn out to
    // own some of those ids.
    struct PendingProperties {
        uint32_t firstGid = 0;
        std::map<uint32_t, TMXProperties> byGid;
    };
    std::vector<PendingProperties> properties;  // per tileset, until every tileset is read

    // Returns false so that a caller can log and leave in one statement. Code that gets false from
    // another reader method returns it without logging again.
    bool fail(const std::string& why) const {
        log("tile map %s: %s", what.c_str(), why.c_str());
        return false;
    }

    // An embedded tileset, or the root of an external one, with the first id from the map; folder
    // is the one its picture is named from.
    bool readTileset(const tinyxml2::XMLElement* ts, uint32_t firstGid, const std::string& tilesetFolder) {
        TMXTilesetInfo info;
        info.name = attr(ts, "name");
        info.firstGid = firstGid;
        long long tw = 0, th = 0, count = -1, margin = 0, spacing = 0;
        if (!intAttribute(ts, "tilewidth", 0, 1 << 16, 0, &tw) || !intAttribute(ts, "tileheight", 0, 1 << 16, 0, &th) ||
            !intAttribute(ts, "tilecount", 0, kMaxTileCount, -1, &count) ||
            !intAttribute(ts, "margin", 0, 1 << 16, 0, &margin) || !intAttribute(ts, "spacing", 0, 1 << 16, 0, &spacing))
            return fail("a tileset with bad sizes");
        info.tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        long long maxId = -1;
        // A first pass checks the ids and finds the largest, which must be known before it can be
        // compared with the count.
        for (const tinyxml2::XMLElement* tile = ts->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            long long id = 0;
            if (!intAttribute(tile, "id", 0, kMaxTileCount - 1, -1, &id) || id < 0) return fail("a tile without an id");
            if (id > maxId) maxId = id;
        }
        // A stated count of 0 is kept as it is; only an absent one is worked out.
        if (count < 0) {
            // Without a count it follows from the picture: the size the file states, else the
            // size in the picture's own header.
            const tinyxml2::XMLElement* image = ts->FirstChildElement("image");
            long long iw = 0, ih = 0;
            if (image && (!intAttribute(image, "width", 0, 1 << 20, 0, &iw) ||
                          !intAttribute(image, "height", 0, 1 << 20, 0, &ih)))
                return fail("a tileset picture with bad sizes");
            // pictureSize leaves both values alone when it can't read the picture; a size that is
            // still 0 then makes the tileset unbounded below.
            if (image && (iw <= 0 || ih <= 0)) pictureSize(tilesetFolder, attr(image, "source"), &iw, &ih);
            if (image && tw > 0 && th > 0 && iw > 0 && ih > 0) {
                // The last tile has no spacing after it, so one spacing is added before dividing.
                // With tiles 32 wide, margin 2 and spacing 2, a picture 138 wide gives (138 - 4 +
                // 2) / 34 = 4 columns. A partial column is dropped.
                const long long cols = (iw - 2 * margin + spacing) / (tw + spacing);
                const long long rows = (ih - 2 * margin + spacing) / (th + spacing);
                // Both are tested because margins larger than the picture can make both negative,
                // and their product would look like a valid count.
                count = cols > 0 && rows > 0 ? cols * rows : 0;
            } else {
                info.unbounded = true;
            }
        }
        if (!info.unbounded) {
            if (maxId >= count) return fail("a tile id past its tileset");
            // 2^28 is the lowest flag bit, so the last id, firstGid + count - 1, has to stay below
            // it. A count worked out from a picture is not held to kMaxTileCount, so this also
            // keeps the cast below exact.
            if (static_cast<long long>(firstGid) + count > (1LL << 28)) return fail("a tileset past the largest tile id");
            info.tileCount = static_cast<uint32_t>(count);
        }
        // ownerOf and storeProperties tell tilesets apart by first id, so two equal ones would
        // leave the owner unclear.
        for (const TMXTilesetInfo& other : *tilesets)
            if (other.firstGid == firstGid) return fail("two tilesets with one first id");
        PendingProperties pending;
        pending.firstGid = firstGid;
        for (const tinyxml2::XMLElement* tile = ts->FirstChildElement("tile"); tile;
             tile = tile->NextSiblingElement("tile")) {
            TMXProperties props = readProperties(tile);
            if (props.empty()) continue;
            // Read without a check because the first pass has already refused a missing or bad id.
            const uint32_t id = static_cast<uint32_t>(tile->Int64Attribute("id"));
            pending.byGid[firstGid + id] = std::move(props);
        }
        // Both lists grow only here, after the checks, so a refused tileset leaves nothing behind
        // in them.
        properties.push_back(std::move(pending));
        tilesets->push_back(info);
        return true;
    }

    // The width and height in a PNG picture's header; nothing when the picture is not there or
    // is not a PNG.
    static void pictureSize(const std::string& tilesetFolder, const std::string& source, long long* w, long long* h) {
        if (source.empty()) return;
        const std::string path = source[0] == '/' ? source : tilesetFolder + source;
        FileUtils* files = FileUtils::getInstance();
        // A picture is read only when it is a plain file of a sane size.
        const long size = files->getFileSize(path);
        // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
        // 4 each of width and height. The upper limit matters because the whole file is loaded for
        // those few bytes.
        if (size < 24 || size > (64L << 20)) return;
        const std::vector<unsigned char> data = files->getDataFromFile(path);
        static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The size is tested again on what was really read, since be32 goes up to index 23.
        if (data.size() < 24 || memcmp(data.data(), kPng, 8) != 0 || memcmp(data.data() + 12, "IHDR", 4) != 0) return;
        // PNG stores numbers with the high byte first: 0, 0, 1, 0 is 256. Bytes are widened before
        // the shift so a high first byte can't overflow an int.
        auto be32 = [&data](size_t at) {
            return (long long)data[at] << 24 | (long long)data[at + 1] << 16 | (long long)data[at + 2] << 8 |
                   (long long)data[at + 3];
        };
        const long long pw = be32(16), ph = be32(20);
        // The same limit of 2^20 as for sizes stated in the file. The outputs are set together or
        // not at all.
        if (pw < 1 || ph < 1 || pw > (1 << 20) || ph > (1 << 20)) return;
        *w = pw;
        *h = ph;
    }

    // A tile's properties belong to the tileset that owns its id; a tileset's ids that reach into
    // the next tileset's are never shown, and neither are their properties.
    void storeProperties() {
        // With first ids 1 and 101, local tile 120 of the first tileset has global id 121, which
        // the second owns, so its properties are dropped.
        for (PendingProperties& pending : properties)
            for (auto& entry : pending.byGid) {
                const TMXTilesetInfo* owner = ownerOf(entry.first);
                if (owner && owner->firstGid == pending.firstGid) (*tileProperties)[entry.first] = std::move(entry.second);
            }
        properties.clear();
    }

    // The tileset with the largest first id not above gid, as map editors assign them.
    const TMXTilesetInfo* ownerOf(uint32_t gid) const {
        // Tilesets may be in any order. With first ids 1 and 101, id 100 belongs to the first and
        // 101 to the second; an id below every first id gives null. The pointer is into the
        // tileset vector and does not survive another push_back.
        const TMXTilesetInfo* owner = nullptr;
        for (const TMXTilesetInfo& ts : *tilesets)
            if (ts.firstGid <= gid && (!owner || ts.firstGid > owner->firstGid)) owner = &ts;
        return owner;
    }

    bool readTilesetElement(const tinyxml2::XMLElement* ts) {
        long long first = 0;
        // First ids start at 1 because 0 in a layer means no tile. The fallback 0 makes an absent
        // attribute fail the second test.
        if (!intAttribute(ts, "firstgid", 1, (1LL << 28) - 1, 0, &first) || first < 1)
            return fail("a tileset without a first id");
        const char* source = ts->Attribute("source");
        // An embedded tileset's picture is relative to the map's folder.
        if (!source) return readTileset(ts, static_cast<uint32_t>(first), folder);
        std::string path = source;
        if (path.empty()) return fail("an external tileset without a name");
        if (path[0] != '/') path = folder + path;
        const std::string text = FileUtils::getInstance()->getStringFromFile(path);
        if (text.empty()) return fail("no external tileset " + std::string(source));
        tinyxml2::XMLDocument doc;
        if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
            return fail("the external tileset " + std::string(source) + " is not XML");
        const tinyxml2::XMLElement* root = doc.FirstChildElement("tileset");
        if (!root) return fail("the external tileset " + std::string(source) + " holds no tileset");
        const size_t slash = path.find_last_of('/');
        // The first id comes from the map, the rest from the external file. Its picture is
        // relative to the tileset file, not the map: "maps/" with "sets/a.tsx" gives the folder
        // "maps/sets/".
        return readTileset(root, static_cast<uint32_t>(first),
                           slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
    }

    // Expects an id without flag bits. The subtraction can't wrap, as the owner's first id is not
    // above gid. With first id 101 and 50 tiles, 150 passes (49 < 50) and 151 does not.
    bool idKnown(uint32_t gid) const {
        if (gid == 0) return true;
        const TMXTilesetInfo* owner = ownerOf(gid);
        return owner && (owner->unbounded || gid - owner->firstGid < owner->tileCount);
    }

    // Fills gids with exactly count ids, flag bits included, or fails. Needs the complete tileset
    // list for the last check.
    bool readData(const tinyxml2::XMLElement* data, long long count, std::vector<uint32_t>* gids) {
        if (data->FirstChildElement("chunk")) return fail("an infinite map (chunks) is not supported");
        const std::string encoding = attr(data, "encoding");
        const std::string compression = attr(data, "compression");
        gids->clear();
        if (encoding.empty()) {
            if (!compression.empty()) return fail("compressed XML tiles");
            for (const tinyxml2::XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
                // Tested before each push, so a file with too many tiles can't grow the vector
                // past the layer's size.
                if (static_cast<long long>(gids->size()) >= count) return fail("more tiles than the layer holds");
                long long v = 0;
                // The upper limit is the full 32 bits because flags share the number with the id.
                // A tile without a gid is an empty cell.
                if (!intAttribute(t, "gid", 0, 0xFFFFFFFFLL, 0, &v)) return fail("a bad tile id");
                gids->push_back(static_cast<uint32_t>(v));
            }
        } else if (encoding == "csv") {
            if (!compression.empty()) return fail("compressed CSV");
            const char* p = data->GetText();
            if (!p) p = "";
            std::string cell;
            // Turns the collected cell into an id and empties it for the next. parseLong skips
            // white space, so line breaks between rows do no harm, but an empty cell between two
            // commas fails.
            auto flush = [&]() {
                long long v = 0;
                if (!parseLong(cell.c_str(), &v) || v < 0 || v > 0xFFFFFFFFLL) return false;
                if (static_cast<long long>(gids->size()) >= count) return false;
                gids->push_back(static_cast<uint32_t>(v));
                cell.clear();
                return true;
            };
            for (; *p; ++p) {
                if (*p == ',') {
                    if (!flush()) return fail("bad CSV tile data");
                } else {
                    cell.push_back(*p);
                }
            }
            // The last number has no comma after it and is flushed here. A comma at the very end
            // leaves a blank cell, which is accepted: "1,2," reads as two ids.
            bool blank = true;
            for (char c : cell) blank = blank && isspace(static_cast<unsigned char>(c));
            if (!blank && !flush()) return fail("bad CSV tile data");
        } else if (encoding == "base64") {
            std::vector<unsigned char> raw;
            if (!decodeBase64(data->GetText() ? data->GetText() : "", &raw)) return fail("broken base64 tile data");
            // Four bytes per id, so at most 16 MiB for the largest layer init lets through.
            const size_t expected = static_cast<size_t>(count) * 4;
            std::vector<unsigned char> bytes;
            const char* why = "";
            if (compression.empty()) {
                bytes = std::move(raw);
            } else if (compression == "zlib" || compression == "gzip") {
                if (!inflateBounded(raw, compression == "gzip", expected, &bytes, &why)) return fail(why);
            } else if (compression == "zstd") {
                if (!zstdBounded(raw, expected, &bytes, &why)) return fail(why);
            } else {
                return fail("unknown compression " + compression);
            }
            // Uncompressed data gets its size check here, as does a stream that ended early. It
            // also makes the size a multiple of 4, which the loop below needs to stay inside the
            // buffer.
            if (bytes.size() != expected) return fail("tile data of the wrong size");
            gids->reserve(static_cast<size_t>(count));
            // Ids are stored low byte first and put together by shifts, so the host's byte order
            // does not matter: 5, 0, 0, 0x80 becomes 0x80000005, tile 5 flipped horizontally.
            for (size_t i = 0; i < bytes.size(); i += 4)
                gids->push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                                uint32_t(bytes[i + 3]) << 24);
        } else {
            return fail("unknown encoding " + encoding);
        }
        // Too few ids in XML or CSV data are caught here; too many were refused while reading.
        if (static_cast<long long>(gids->size()) != count) return fail("tile data that does not match the layer's size");
        for (uint32_t g : *gids)
            if (!idKnown(g & ~kTMXFlagsMask)) return fail("a tile id past every tileset");
        return true;
    }
};

}  // namespace

bool TMXTiledMap::init(const std::string& tmxText, const std::string& resourcePath, const std::string& what) {
    if (!Node::init()) return false;
    MapReader reader;
    // The folder keeps its trailing slash so that names can be appended directly. A path without a
    // slash gives an empty folder.
    const size_t slash = resourcePath.find_last_of('/');
    reader.folder = slash == std::string::npos ? std::string() : resourcePath.substr(0, slash + 1);
    reader.what = what;
    reader.tilesets = &m_tilesets;
    reader.tileProperties = &m_tileProperties;

    tinyxml2::XMLDocument doc;
    if (doc.Parse(tmxText.data(), tmxText.size()) != tinyxml2::XML_SUCCESS)
        return reader.fail(std::string("not XML (") + doc.ErrorName() + ")");
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    if (!map) return reader.fail("no map element");
    long long w = 0, h = 0, tw = 0, th = 0, side = 0, infinite = 0;
    // An absent width or height becomes 0 and is refused by the tests for < 1. Each side is at
    // most 2^22, so the product can't overflow a long long before it is compared.
    if (!intAttribute(map, "width", 1, kMaxLayerTiles, 0, &w) || !intAttribute(map, "height", 1, kMaxLayerTiles, 0, &h) ||
        w < 1 || h < 1 || w * h > kMaxLayerTiles || !intAttribute(map, "tilewidth", 0, 1 << 16, 0, &tw) ||
        !intAttribute(map, "tileheight", 0, 1 << 16, 0, &th) || !intAttribute(map, "hexsidelength", 0, 1 << 16, 0, &side) ||
        !intAttribute(map, "infinite", 0, 1, 0, &infinite))
        return reader.fail("bad map sizes");
    if (infinite) return reader.fail("an infinite map is not supported");
    m_mapSize = Size(static_cast<float>(w), static_cast<float>(h));
    m_tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
    m_hexSideLength = static_cast<int>(side);
    const std::string orientation = attr(map, "orientation");
    if (orientation == "isometric") m_orientation = TMXOrientation::ISO;
    else if (orientation == "staggered") m_orientation = TMXOrientation::STAGGERED;
    else if (orientation == "hexagonal") m_orientation = TMXOrientation::HEX;
    else if (orientation.empty() || orientation == "orthogonal") m_orientation = TMXOrientation::ORTHO;
    else return reader.fail("unknown orientation " + orientation);
    // Any value other than "x", or none, means Y, and any other than "even" means odd. Both are
    // set whatever the orientation.
    m_staggerAxis = attr(map, "staggeraxis") == "x" ? TMXStaggerAxis::X : TMXStaggerAxis::Y;
    m_staggerIndex = attr(map, "staggerindex") == "even" ? TMXStaggerIndex::EVEN : TMXStaggerIndex::ODD;
    m_properties = readProperties(map);

    // Every tileset is read before any layer, wherever it stands in the file, because readData
    // refuses ids that no tileset covers.
    for (const tinyxml2::XMLElement* ts = map->FirstChildElement("tileset"); ts; ts = ts->NextSiblingElement("tileset"))
        if (!reader.readTilesetElement(ts)) return false;
    reader.storeProperties();

    // Layers in file order, those inside groups too; tinyxml2 bounds the nesting depth.
    std::vector<const tinyxml2::XMLElement*> pending;
    // A stack, filled from last to first so that the first element is popped first. For A,
    // group(B, C), D it pops A, then the group, which pushes C and B, so the layers come out as A,
    // B, C, D.
    for (const tinyxml2::XMLElement* e = map->LastChildElement(); e; e = e->PreviousSiblingElement()) pending.push_back(e);
    while (!pending.empty()) {
        const tinyxml2::XMLElement* e = pending.back();
        pending.pop_back();
        const std::string kind = e->Name();
        if (kind == "group") {
            for (const tinyxml2::XMLElement* c = e->LastChildElement(); c; c = c->PreviousSiblingElement())
                pending.push_back(c);
            continue;
        }
        // Other elements, such as tilesets, properties and object groups, are passed over without
        // a log line.
        if (kind != "layer") continue;
        long long lw = 0, lh = 0;
        // A layer without its own size takes the map's. Its area is checked separately, since it
        // may state a size different from the map's.
        if (!intAttribute(e, "width", 1, kMaxLayerTiles, w, &lw) || !intAttribute(e, "height", 1, kMaxLayerTiles, h, &lh) ||
            lw * lh > kMaxLayerTiles)
            return reader.fail("a layer with bad sizes");
        const tinyxml2::XMLElement* data = e->FirstChildElement("data");
        if (!data) return reader.fail("a layer without data");
        std::vector<uint32_t> gids;
        if (!reader.readData(data, lw * lh, &gids)) return false;
        TMXLayer* layer = createInstance<TMXLayer>(attr(e, "name"), static_cast<int>(lw), static_cast<int>(lh),
                                                   std::move(gids), readProperties(e));
        if (!layer) return reader.fail("out of memory");
        // Added in file order, which is what makes getLayer return the earliest of layers that
        // share a name.
        addChild(layer);
    }
    return true;
}

}  // namespace engine
