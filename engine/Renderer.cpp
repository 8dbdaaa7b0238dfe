/*
 * Turns drawing calls in node space, with y up, into cairo operations on a surface with y down.
 * setTransform sets the full node-to-device matrix for the calls after it and records in
 * m_drawable whether they may draw at all. Clips and masks are nested cairo saves or groups, so
 * they must be closed in the reverse order of opening. Pictures are painted from a cache of copies
 * at device resolution, directly from their surface, or as a coloured placeholder when there are
 * no pixels. The cache is shared by all renderers, and destroyed surfaces report to it through a
 * locked list.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

const double kPi = 3.14159265358979323846;

// The fields go in cairo's order xx, yx, xy, yy, so x' = a*x + c*y + tx and y' = b*x + d*y + ty.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// FNV-1a in 32 bits. Unlike std::hash it gives the same value on every platform, so a name keeps
// its placeholder colour. The multiplication is meant to wrap.
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Hue is in degrees from 0 up to 360, s and v in 0..1. Hue 120 with s = 0.5 and v = 0.8 gives c =
// 0.4, x = 0 and m = 0.4, which is (0.4, 0.8, 0.4).
Color4F hsv(float hue, float s, float v) {
    float c = v * s;
    float hp = hue / 60.f;
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    float m = v - c;
    return Color4F(r + m, g + m, b + m, 1.f);
}

}  // namespace

// The context is borrowed: its state is saved here and restored by the destructor, but it is not
// destroyed. An empty world side falls back to scale 1 instead of dividing by zero.
Renderer::Renderer(cairo_t* cr, const Size& worldSize, const Rect& deviceRect)
    : m_cr(cr), m_worldSize(worldSize), m_deviceRect(deviceRect) {
    m_scaleX = worldSize.width > 0 ? deviceRect.size.width / worldSize.width : 1.f;
    m_scaleY = worldSize.height > 0 ? deviceRect.size.height / worldSize.height : 1.f;
    cairo_save(m_cr);
}

// Clips, then masks, that are still open are closed first, so that the last restore meets the
// constructor's save.
Renderer::~Renderer() {
    while (m_clipDepth > 0) popClip();
    while (!m_masks.empty()) endMask();
    cairo_restore(m_cr);
}

// Fits the world into the surface at one scale and centres it. A 480 x 320 world on 1000 x 600
// gets min(2.083, 1.875) = 1.875, so it covers 900 x 600 and leaves 50 pixels on the left and
// right.
Rect Renderer::fitRect(const Size& worldSize, const Size& surfaceSize) {
    if (worldSize.width <= 0 || worldSize.height <= 0) return Rect(Vec2::ZERO, surfaceSize);
    float scale = std::min(surfaceSize.width / worldSize.width, surfaceSize.height / worldSize.height);
    Size shown = worldSize * scale;
    return Rect((surfaceSize.width - shown.width) * 0.5f, (surfaceSize.height - shown.height) * 0.5f, shown.width,
                shown.height);
}

void Renderer::drawRunningScene(cairo_t* cr, const Size& surfaceSize) {
    // The whole surface is painted black first, which gives the bars beside the fitted scene and
    // also the picture when no scene is running.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    Size world = director->getWinSize();
    if (!scene || world.width <= 0 || world.height <= 0) return;
    Renderer renderer(cr, world, fitRect(world, surfaceSize));
    renderer.drawScene(scene);
}

// World y = 0 lands on the bottom edge of the device rectangle. In a 480 x 320 world shown at (50,
// 0) as 900 x 600, the point (240, 160) becomes (500, 300).
Vec2 Renderer::worldToDevice(const Vec2& world) const {
    return Vec2(m_deviceRect.origin.x + world.x * m_scaleX,
                m_deviceRect.origin.y + m_deviceRect.size.height - world.y * m_scaleY);
}

void Renderer::drawScene(Node* scene, const Color4F& background) {
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    // The clip keeps nodes that reach outside the world from being drawn over the bars.
    cairo_rectangle(m_cr, m_deviceRect.origin.x, m_deviceRect.origin.y, m_deviceRect.size.width,
                    m_deviceRect.size.height);
    cairo_clip(m_cr);
    cairo_set_source_rgba(m_cr, background.r, background.g, background.b, background.a);
    // SOURCE lets a translucent background replace what was there. OVER must be back before the
    // nodes draw, or each of them would wipe out what lies beneath its transparent parts.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
    if (scene) drawNode(scene);
    cairo_restore(m_cr);
}

void Renderer::drawNode(Node* node) {
    if (!node) return;
    // The parent's world transform is passed in, so a node drawn on its own appears where it
    // stands in its tree; a node without a parent starts from the identity.
    AffineTransform parentToWorld =
        node->getParent() ? node->getParent()->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    node->visit(this, parentToWorld);
}

bool Renderer::setTransform(const AffineTransform& nodeToWorld) {
    // Double precision keeps small scales apart from collapsed ones: 0.001 on both axes gives 1e-6
    // and still draws, while 0 on one axis gives 0. The finite check also catches NaN and infinite
    // entries.
    double det = double(nodeToWorld.a) * nodeToWorld.d - double(nodeToWorld.b) * nodeToWorld.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) {
        // cairo refuses a singular matrix for good; a collapsed node simply shows nothing.
        m_drawable = false;
        return false;
    }
    cairo_matrix_t node = toCairo(nodeToWorld);
    cairo_matrix_t base;
    // World to device: scale, turn y over, and move the origin to the bottom left of the device
    // rectangle.
    cairo_matrix_init(&base, m_scaleX, 0, 0, -m_scaleY, m_deviceRect.origin.x,
                      m_deviceRect.origin.y + m_deviceRect.size.height);
    cairo_matrix_t full;
    // cairo applies the first operand first, so points go from node to world and then to device.
    // The result replaces the context's matrix rather than adding to it, so calls for different
    // nodes do not accumulate.
    cairo_matrix_multiply(&full, &node, &base);
    cairo_set_matrix(m_cr, &full);
    m_drawable = true;
    return true;
}

// Leaves a closed path in the context for the caller to fill or clip with. Starting a new path
// discards any points left over from earlier calls.
void Renderer::pathPolygon(const std::vector<Vec2>& points) {
    cairo_new_path(m_cr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) cairo_move_to(m_cr, points[i].x, points[i].y);
        else cairo_line_to(m_cr, points[i].x, points[i].y);
    }
    cairo_close_path(m_cr);
}

void Renderer::fillRect(const Rect& rect, const Color4F& color) {
    // After a refused transform the context still has the matrix of an earlier node, so drawing
    // without the m_drawable test would put the shape in the wrong place. The other drawing calls
    // test it for the same reason.
    if (!m_drawable || color.a <= 0.f) return;
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
    cairo_fill(m_cr);
}

void Renderer::fillPolygon(const std::vector<Vec2>& points, const Color4F& color) {
    if (!m_drawable || points.size() < 3 || color.a <= 0.f) return;
    pathPolygon(points);
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
    // The rule is set explicitly because it persists in the context. With winding, an area that a
    // polygon covers twice in the same direction stays filled.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
}

void Renderer::strokePolyline(const std::vector<Vec2>& points, bool closed, float width, const Color4F& color) {
    if (!m_drawable || points.size() < 2 || color.a <= 0.f || width <= 0.f) return;
    cairo_new_path(m_cr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) cairo_move_to(m_cr, points[i].x, points[i].y);
        else cairo_line_to(m_cr, points[i].x, points[i].y);
    }
    if (closed) cairo_close_path(m_cr);
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
    // The width is in node units and scales with the node's transform.
    cairo_set_line_width(m_cr, width);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(m_cr);
}

void Renderer::fillCircle(const Vec2& center, float radius, const Color4F& color) {
    if (!m_drawable || radius <= 0.f || color.a <= 0.f) return;
    cairo_new_path(m_cr);
    // The circle is drawn in node space, so an uneven scale shows it as an ellipse.
    cairo_arc(m_cr, center.x, center.y, radius, 0, 2 * kPi);
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
    cairo_fill(m_cr);
}

void Renderer::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!m_drawable || radius <= 0.f || color.a <= 0.f) return;
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
    // Radius is half the thickness, and the round caps reach that far past both ends: from (0, 0)
    // to (10, 0) with radius 3 covers x from -3 to 13. When both ends coincide, the caps alone
    // make a disc.
    cairo_set_line_width(m_cr, radius * 2);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(m_cr);
    // strokePolyline sets no cap of its own, so the butt cap is put back for it.
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
}

namespace {

// The part `textureRect` of a picture drawn into the box (0, 0, w, h) of the current user space,
// whose rows run as the picture's do.
void paintPicture(cairo_t* cr, cairo_surface_t* surface, const Rect& textureRect, bool rotated, double w, double h,
                  const Color3B& tint, float opacity) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    double rw = textureRect.size.width, rh = textureRect.size.height;
    // From here on one unit is one texture pixel: a 32 pixel wide part in a box 64 wide is scaled
    // by 2.
    cairo_scale(cr, w / rw, h / rh);
    if (rotated) {
        // The block is stored turned a quarter clockwise: block (bx, by) is upright (by, rh - bx).
        cairo_matrix_t turn;
        // textureRect has the upright size, so the stored block is rh wide and rw high. For 30 x
        // 20 upright, block corner (20, 0) maps to (0, 0), the upright top left, and block corner
        // (0, 0) maps to (0, 20), the bottom left.
        cairo_matrix_init(&turn, 0, -1, 1, 0, 0, rh);
        cairo_transform(cr, &turn);
    }
    auto setSource = [&] {
        // The offset brings the rectangle's corner to the origin. Padding repeats the surface's
        // border pixels, so scaling does not blend its edges with transparency. The extend mode
        // belongs to the pattern, which is new with each set_source, so both are set together.
        cairo_set_source_surface(cr, surface, -textureRect.origin.x, -textureRect.origin.y);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    };
    bool tinted = !(tint == Color3B::WHITE);
    if (tinted) {
        // Texture colour times node colour, alpha from the texture.
        cairo_push_group(cr);
        setSource();
        cairo_paint(cr);
        // MULTIPLY with an opaque source also colours the transparent pixels, so the texture is
        // applied once more with DEST_IN to bring back its alpha.
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(cr, tint.r / 255.0, tint.g / 255.0, tint.b / 255.0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        setSource();
        cairo_paint(cr);
        // Popping the group also restores the operator from before it. Opacity is applied once to
        // the finished result, not at each step.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    } else {
        setSource();
        cairo_paint_with_alpha(cr, opacity);
    }
}

// A picture drawn scaled, tinted or between whole pixels is resampled (and tinted through a group)
// by pixman at every frame, though most sit still at one scale and tint. Such a picture is kept
// as it lands on the device, at its position's quarter-pixel phase, and a frame paints that copy
// at whole pixels. Only pictures from files are kept (a render texture's pixels change); a copy
// goes with its picture's pixels, and the oldest go past kMaxPictureBytes.
const size_t kMaxPictureBytes = 32u << 20;
const double kMaxPicturePixels = 1024.0 * 1024;  // larger ones are drawn directly
const size_t kMaxSeenPictures = 8192;

// Everything that changes a copy's pixels. Opacity and the whole-pixel position are left out on
// purpose, so a fade or a move by whole pixels finds the same copy. A new input to paintPicture
// that affects pixels has to be added here, to the comparison and to the hash.
struct PictureKey {
    unsigned long long picture;  // the pixels' serial
    double rx, ry, rw, rh;       // the texture rectangle
    double xx, yx, xy, yy;       // box to device, without the move
    double w, h, fx, fy;         // the box, and the phase of its device corner
    uint32_t tint;
    bool rotated;
    bool operator==(const PictureKey& o) const {
        return picture == o.picture && rx == o.rx && ry == o.ry && rw == o.rw && rh == o.rh && xx == o.xx &&
               yx == o.yx && xy == o.xy && yy == o.yy && w == o.w && h == o.h && fx == o.fx && fy == o.fy &&
               tint == o.tint && rotated == o.rotated;
    }
};
// A collision in the map is settled by the full comparison. In the set of seen keys it merely
// causes a copy to be made one request early.
struct PictureKeyHash {
    size_t operator()(const PictureKey& k) const {
        size_t h = std::hash<unsigned long long>()(k.picture);
        for (double d : {k.rx, k.ry, k.rw, k.rh, k.xx, k.yx, k.xy, k.yy, k.w, k.h, k.fx, k.fy})
            h = h * 31 + std::hash<double>()(d);
        return (h * 31 + k.tint) * 2 + k.rotated;
    }
};
// A plain record without a destructor: the list entry owns the surface, and Pictures::drop
// destroys it.
struct CachedPicture {
    PictureKey key;
    cairo_surface_t* surface;  // ARGB32, device pixels, premultiplied, at full opacity
    size_t bytes;
};

// order and byKey hold the same entries. List iterators stay valid when other entries are removed
// or when their own is moved within the list, which is why the map can store them.
struct Pictures {
    std::list<CachedPicture> order;  // most recent first
    std::unordered_map<PictureKey, std::list<CachedPicture>::iterator, PictureKeyHash> byKey;
    size_t bytes = 0;
    std::unordered_set<size_t> seen;  // keys asked for once, by hash
    unsigned long long serials = 0;
    // Serials of pixels destroyed since the last draw; a surface may go on any thread.
    std::mutex goneMutex;
    std::vector<unsigned long long> gone;

    void drop(std::list<CachedPicture>::iterator it) {
        cairo_surface_destroy(it->surface);
        bytes -= it->bytes;
        // The map entry goes before the list entry, because the key used to find it lives in the
        // list entry.
        byKey.erase(it->key);
        order.erase(it);
    }
    void dropGone() {
        std::vector<unsigned long long> serialsGone;
        {
            std::lock_guard<std::mutex> lock(goneMutex);
            if (gone.empty()) return;
            // The serials are swapped out under the lock, so sorting and dropping do not hold up a
            // thread that is destroying a surface.
            serialsGone.swap(gone);
        }
        std::sort(serialsGone.begin(), serialsGone.end());
        for (auto it = order.begin(); it != order.end();) {
            // drop invalidates its iterator, so the next one is taken beforehand.
            auto next = std::next(it);
            if (std::binary_search(serialsGone.begin(), serialsGone.end(), it->key.picture)) drop(it);
            it = next;
        }
    }
};
Pictures& pictures() {
    static Pictures* p = new Pictures;  // lives until the process ends
    return *p;
}

// cairo identifies user data by this variable's address; its contents do not matter.
cairo_user_data_key_t kPictureSerialKey;

// cairo calls this when it destroys the surface, possibly on another thread. It therefore only
// queues the serial under the lock; the cache itself is changed later by dropGone.
void pictureGone(void* data) {
    auto* serial = static_cast<unsigned long long*>(data);
    Pictures& p = pictures();
    {
        std::lock_guard<std::mutex> lock(p.goneMutex);
        p.gone.push_back(*serial);
    }
    delete serial;
}

// Gives a surface a number on first use and attaches it as user data. A surface's address would
// not do as an identity, since a later surface may get the same one. Numbers start at 1, so 0 can
// report a failure to attach.
unsigned long long pictureSerial(cairo_surface_t* surface) {
    if (void* known = cairo_surface_get_user_data(surface, &kPictureSerialKey))
        return *static_cast<unsigned long long*>(known);
    auto* serial = new unsigned long long(++pictures().serials);
    if (cairo_surface_set_user_data(surface, &kPictureSerialKey, serial, pictureGone) != CAIRO_STATUS_SUCCESS) {
        delete serial;
        return 0;
    }
    return *serial;
}

bool isWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// The copy of the picture for the box's transform `box` (current user space to device), made
// when missing; null when the picture is not kept, then it is drawn directly.
const CachedPicture* pictureFor(Texture2D* texture, cairo_surface_t* surface, const Rect& textureRect, bool rotated,
                                double w, double h, const Color3B& tint, const cairo_matrix_t& box, int* deviceX,
                                int* deviceY) {
    // Axis-aligned boxes, flips and quarter turns included, have copies. At any other angle the
    // picture is drawn directly.
    const bool upright = box.xy == 0 && box.yx == 0, turned = box.xx == 0 && box.yy == 0;
    if (!(upright || turned) || texture->getFullPath().empty()) return nullptr;
    const bool tinted = !(tint == Color3B::WHITE);
    const bool unitScale = upright ? std::fabs(box.xx) == 1 && std::fabs(box.yy) == 1
                                   : std::fabs(box.xy) == 1 && std::fabs(box.yx) == 1;
    if (!tinted && unitScale && isWhole(box.x0) && isWhole(box.y0)) return nullptr;  // already a plain copy
    // The device bounds are taken over all four corners, because a flip or a quarter turn changes
    // which corner is the smallest.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (double cx : {0.0, w})
        for (double cy : {0.0, h}) {
            double dx = cx, dy = cy;
            cairo_matrix_transform_point(&box, &dx, &dy);
            minX = std::min(minX, dx), maxX = std::max(maxX, dx);
            minY = std::min(minY, dy), maxY = std::max(maxY, dy);
        }
    double ix = std::floor(minX), iy = std::floor(minY);
    // The corner's fraction is rounded to a quarter pixel: 10.3 gives pixel 10 and phase 0.25,
    // while 10.9 rounds up to a whole pixel and becomes pixel 11 with phase 0. The picture moves
    // by at most an eighth of a pixel on each axis.
    double fx = std::round((minX - ix) * 4) / 4, fy = std::round((minY - iy) * 4) / 4;
    if (fx >= 1) ix += 1, fx = 0;
    if (fy >= 1) iy += 1, fy = 0;
    // The phase counts towards the size: a width of 20.5 at phase 0.25 needs 21 pixels.
    const double pw = std::ceil(fx + maxX - minX), ph = std::ceil(fy + maxY - minY);
    // The comparison is negated so that NaN sizes are rejected too. The bounds on ix and iy keep
    // the conversion to int within range.
    if (!(pw > 0 && ph > 0) || pw * ph > kMaxPicturePixels || !std::isfinite(ix) || !std::isfinite(iy) ||
        std::fabs(ix) > 1e6 || std::fabs(iy) > 1e6)
        return nullptr;
    const unsigned long long serial = pictureSerial(surface);
    if (serial == 0) return nullptr;
    *deviceX = int(ix);
    *deviceY = int(iy);
    Pictures& p = pictures();
    // Copies of destroyed surfaces are freed here, on the drawing side, before the lookup.
    p.dropGone();
    PictureKey key{serial, textureRect.origin.x, textureRect.origin.y, textureRect.size.width,
                   textureRect.size.height, box.xx, box.yx, box.xy, box.yy, w, h, fx, fy,
                   uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b, rotated};
    auto found = p.byKey.find(key);
    if (found != p.byKey.end()) {
        // Moving the entry to the front marks it as most recently used without copying it or
        // changing the map.
        p.order.splice(p.order.begin(), p.order, found->second);
        return &*found->second;
    }
    // A copy is made the second time it is asked for: a picture whose scale or tint changes every
    // frame (a zoom, a colour fade) would make a copy per frame that is never used again.
    if (p.seen.insert(PictureKeyHash()(key)).second) {
        // Clearing bounds the set's memory. It also forgets the key just added, so such a picture
        // needs one more request before it gets a copy.
        if (p.seen.size() > kMaxSeenPictures) p.seen.clear();
        return nullptr;
    }
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph));
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cc = cairo_create(copy);
    cairo_matrix_t at = box;
    // Moves the box so that its device corner falls on the phase inside the copy; the whole-pixel
    // part goes back to the caller through deviceX and deviceY.
    at.x0 += fx - minX;
    at.y0 += fy - minY;
    cairo_set_matrix(cc, &at);
    // Painted at full opacity, because the caller applies the current opacity when it paints the
    // copy.
    paintPicture(cc, surface, textureRect, rotated, w, h, tint, 1.f);
    cairo_destroy(cc);
    cairo_surface_flush(copy);
    const size_t bytes = size_t(cairo_image_surface_get_stride(copy)) * size_t(ph);
    p.order.push_front(CachedPicture{key, copy, bytes});
    p.byKey[key] = p.order.begin();
    // The oldest copies are dropped while the total is over the limit, but the newest always
    // stays, since its address is returned. That pointer holds only until a later call changes the
    // cache.
    p.bytes += bytes;
    while (p.bytes > kMaxPictureBytes && p.order.size() > 1) p.drop(std::prev(p.order.end()));
    return &p.order.front();
}

}  // namespace

void Renderer::drawTexture(Texture2D* texture, const Rect& textureRect, bool rotated, const Rect& dest, bool flipX,
                           bool flipY, const Color3B& tint, float opacity) {
    if (!m_drawable || !texture || opacity <= 0.f || dest.size.width <= 0 || dest.size.height <= 0) return;
    cairo_surface_t* surface = texture->getSurface();
    // A texture without a surface, or an empty part of one, still shows as a placeholder of the
    // same size; this also keeps the later division by the part's size from dividing by zero.
    if (!surface || textureRect.size.width <= 0 || textureRect.size.height <= 0) {
        drawPlaceholder(texture->getPath(), dest, flipX, flipY, tint, opacity);
        return;
    }
    double w = dest.size.width, h = dest.size.height;
    cairo_save(m_cr);
    // A frame of the box, origin top left and y down, as picture rows run.
    cairo_translate(m_cr, dest.origin.x, dest.origin.y + h);
    cairo_scale(m_cr, 1, -1);
    // Moving by the width and then mirroring maps x to w - x, so the picture turns over within its
    // own box instead of landing beside it. The vertical flip does the same with h.
    if (flipX) {
        cairo_translate(m_cr, w, 0);
        cairo_scale(m_cr, -1, 1);
    }
    if (flipY) {
        cairo_translate(m_cr, 0, h);
        cairo_scale(m_cr, 1, -1);
    }
    cairo_matrix_t box;
    // Read after the flips, so a mirrored picture gets a different key from the plain one.
    cairo_get_matrix(m_cr, &box);
    int x = 0, y = 0;
    if (const CachedPicture* copy = pictureFor(texture, surface, textureRect, rotated, w, h, tint, box, &x, &y)) {
        // The copy is already in device pixels, so the node's matrix must not apply again. Clips
        // are kept in device space and still hold.
        cairo_identity_matrix(m_cr);
        cairo_set_source_surface(m_cr, copy->surface, x, y);
        cairo_paint_with_alpha(m_cr, opacity);
    } else {
        paintPicture(m_cr, surface, textureRect, rotated, w, h, tint, opacity);
    }
    cairo_restore(m_cr);
}

Color4F Renderer::placeholderColor(const std::string& name) {
    uint32_t h = fnv1a(name);
    // Different bits of the hash choose hue, saturation (0.45 to 0.64) and brightness (0.80 to
    // 0.94), which keeps the colours fairly light and distinct.
    return hsv(float(h % 360), 0.45f + float((h >> 9) % 20) / 100.f, 0.80f + float((h >> 17) % 15) / 100.f);
}

void Renderer::drawPlaceholder(const std::string& name, const Rect& dest, bool flipX, bool flipY, const Color3B& tint,
                               float opacity) {
    if (!m_drawable || opacity <= 0.f || dest.size.width <= 0 || dest.size.height <= 0) return;
    Color4F c = placeholderColor(name);
    c.r *= tint.r / 255.f;
    c.g *= tint.g / 255.f;
    c.b *= tint.b / 255.f;
    double w = dest.size.width, h = dest.size.height;
    cairo_save(m_cr);
    cairo_translate(m_cr, dest.origin.x, dest.origin.y + h);
    cairo_scale(m_cr, 1, -1);  // y down from the box's top left
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, 0, 0, w, h);
    // Preserving the path lets the fill reuse it; the clip then bounds the mark, the border and
    // the label.
    cairo_clip_preserve(m_cr);
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, opacity);
    cairo_fill(m_cr);

    // The corner mark sits top left of the upright picture, so flips show.
    double mark = std::min(w, h) * 0.25;
    // A flip moves the mark to the opposite corner and points it inwards. For an 80 x 40 box the
    // mark is 10 long, and flipX puts it at (80, 0), (70, 0) and (80, 10).
    double mx = flipX ? w : 0, my = flipY ? h : 0;
    double sx = flipX ? -1 : 1, sy = flipY ? -1 : 1;
    cairo_move_to(m_cr, mx, my);
    cairo_line_to(m_cr, mx + sx * mark, my);
    cairo_line_to(m_cr, mx, my + sy * mark);
    cairo_close_path(m_cr);
    cairo_set_source_rgba(m_cr, c.r * 0.6, c.g * 0.6, c.b * 0.6, opacity);
    cairo_fill(m_cr);

    // A border two device pixels wide whatever the scale.
    cairo_rectangle(m_cr, 0, 0, w, h);
    cairo_save(m_cr);
    // The path was already turned into device points when it was added, so the identity affects
    // only the line width.
    cairo_identity_matrix(m_cr);
    cairo_set_line_width(m_cr, 4);  // half of it falls outside the clip
    cairo_set_source_rgba(m_cr, c.r * 0.5, c.g * 0.5, c.b * 0.5, opacity);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);

    std::string label = baseName(name);
    if (!label.empty() && w >= 8 && h >= 8) {
        TextStyle style;
        // The size follows the box height and the room for each byte of the label, limited to
        // 6..24. A 100 x 50 box with 10 letters takes min(11, 24, 16) = 11.
        style.fontSize = float(std::max(6.0, std::min({h * 0.22, 24.0, w * 1.6 / std::max<size_t>(label.size(), 1)})));
        style.dimensions = Size(float(w), float(h));
        style.hAlign = TextHAlignment::CENTER;
        style.vAlign = TextVAlignment::CENTER;
        // Weighted brightness of the tinted colour: dark ink goes on light boxes and white on dark
        // ones.
        float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        Color4F ink = lum > 0.5f ? Color4F(0, 0, 0, 0.8f * opacity) : Color4F(1, 1, 1, 0.9f * opacity);
        TextLayout::draw(m_cr, label, style, Size(float(w), float(h)), ink);
    }
    cairo_restore(m_cr);
}

void Renderer::drawText(const std::string& text, const TextStyle& style, const Size& box, const Color4F& color) {
    if (!m_drawable || text.empty()) return;
    cairo_save(m_cr);
    // Moves the origin to the top left with y down, so that the text does not come out upside
    // down.
    cairo_translate(m_cr, 0, box.height);
    cairo_scale(m_cr, 1, -1);
    TextLayout::draw(m_cr, text, style, box, color);
    cairo_restore(m_cr);
}

void Renderer::pushClipPolygon(const std::vector<Vec2>& points) {
    // The state is saved even when the polygon cannot be used, so each push needs exactly one
    // popClip. The points are read under the current matrix, so the transform must be set first;
    // the new clip then narrows the one in force.
    cairo_save(m_cr);
    ++m_clipDepth;
    if (!m_drawable || points.size() < 3) {
        cairo_new_path(m_cr);
        cairo_reset_clip(m_cr);
        cairo_rectangle(m_cr, 0, 0, 0, 0);  // nothing shows
        cairo_clip(m_cr);
        return;
    }
    pathPolygon(points);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

void Renderer::popClip() {
    // A pop without a matching push is ignored, so it cannot undo a state saved elsewhere. The
    // restore also brings back the matrix from before the push.
    if (m_clipDepth == 0) return;
    --m_clipDepth;
    cairo_restore(m_cr);
}

namespace {

// Compares the turning direction at each corner by the sign of a cross product; two opposite signs
// mean false. Straight runs give 0 and are skipped, so extra points along an edge do no harm.
bool isConvex(const std::vector<Vec2>& points) {
    int sign = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % n];
        const Vec2& c = points[(i + 2) % n];
        const double cross = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
        if (cross == 0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Twice the enclosed area by the shoelace sum, with the sign giving the direction: a unit square
// listed anticlockwise with y up gives 2, clockwise -2. Only the sign is used.
double signedArea(const std::vector<Vec2>& points) {
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return area;
}

// Whether two convex polygons share some area: no edge of either separates them.
bool overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (const auto* poly : {&a, &b}) {
        for (size_t i = 0; i < poly->size(); ++i) {
            const Vec2& p = (*poly)[i];
            const Vec2& q = (*poly)[(i + 1) % poly->size()];
            // The edge's normal is the axis onto which both shapes are projected. If the ranges do
            // not overlap, that axis separates them. Ranges that merely touch, such as 0..1 and
            // 1..2, count as apart.
            const double nx = -(double(q.y) - p.y), ny = double(q.x) - p.x;
            double minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
            for (const Vec2& v : a) {
                const double d = nx * v.x + ny * v.y;
                minA = std::min(minA, d), maxA = std::max(maxA, d);
            }
            for (const Vec2& v : b) {
                const double d = nx * v.x + ny * v.y;
                minB = std::min(minB, d), maxB = std::max(maxB, d);
            }
            if (maxA <= minB || maxB <= minA) return false;
        }
    }
    return true;
}

}  // namespace

void Renderer::beginMask(const std::vector<std::vector<Vec2>>& worldPolygons, bool inverted) {
    // Convex polygons turned the same way make their union under the winding rule, and disjoint
    // ones turned against a rectangle round the world cut holes in it; a clip path then shows the
    // same as the mask, without two groups the size of the screen each frame.
    std::vector<const std::vector<Vec2>*> shapes;
    bool clipped = true;
    for (const auto& polygon : worldPolygons) {
        if (polygon.size() < 3) continue;
        if (!isConvex(polygon)) clipped = false;
        shapes.push_back(&polygon);
    }
    // Overlapping holes cannot be a clip path: where two cover the same spot the winding is 1 - 1
    // - 1 = -1, which is not zero, so the spot would show again. The union has no such problem, as
    // its windings all add up in one direction.
    for (size_t i = 0; clipped && inverted && i < shapes.size(); ++i)
        for (size_t j = i + 1; clipped && j < shapes.size(); ++j)
            if (overlap(*shapes[i], *shapes[j])) clipped = false;
    if (!clipped) {
        // The polygons are copied because endMask draws them after the content, when the caller's
        // list may be gone. The clip form needs no copy, as its shape is applied at once.
        m_masks.push_back(Mask{worldPolygons, inverted, false});
        cairo_push_group(m_cr);  // also saves the state, restored by the pop
        return;
    }
    m_masks.push_back(Mask{{}, inverted, true});
    cairo_save(m_cr);
    // The identity puts world coordinates in force for the path. Once made, the clip is fixed in
    // device space, so the transforms of nodes drawn later do not move it.
    setTransform(AffineTransform::IDENTITY);
    cairo_new_path(m_cr);
    if (inverted) {
        // Anticlockwise in y-up world space, as the polygons are made clockwise below.
        const double w = m_worldSize.width, h = m_worldSize.height;
        // The outer rectangle reaches one world size past each side. It gives winding 1, and a
        // hole in it brings that down to 0.
        cairo_move_to(m_cr, -w, -h);
        cairo_line_to(m_cr, 2 * w, -h);
        cairo_line_to(m_cr, 2 * w, 2 * h);
        cairo_line_to(m_cr, -w, 2 * h);
        cairo_close_path(m_cr);
    } else if (shapes.empty()) {
        cairo_rectangle(m_cr, 0, 0, 0, 0);  // nothing shows
    }
    for (const std::vector<Vec2>* shape : shapes) {
        const std::vector<Vec2>& polygon = *shape;
        // Anticlockwise for the union, clockwise for the holes.
        const bool reversed = (signedArea(polygon) < 0) != inverted;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec2& p = polygon[reversed ? polygon.size() - 1 - i : i];
            if (i == 0) cairo_move_to(m_cr, p.x, p.y);
            else cairo_line_to(m_cr, p.x, p.y);
        }
        cairo_close_path(m_cr);
    }
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cr);
}

// Closes the mask opened last. A clip mask only needs its state restored; a group mask still has
// to combine its content with the polygons.
void Renderer::endMask() {
    if (m_masks.empty()) return;
    const Mask mask = std::move(m_masks.back());
    m_masks.pop_back();
    if (mask.clipped) {
        cairo_restore(m_cr);
        // The last node inside the mask may have left m_drawable false, and restoring cairo's
        // state does not reset it.
        m_drawable = true;
        return;
    }
    const auto& worldPolygons = mask.worldPolygons;
    const bool inverted = mask.inverted;
    // The content group must be popped before the next is pushed, since groups nest. The second
    // group holds alpha alone, so its colour does not matter.
    cairo_pattern_t* content = cairo_pop_group(m_cr);
    cairo_push_group_with_content(m_cr, CAIRO_CONTENT_ALPHA);
    setTransform(AffineTransform::IDENTITY);
    cairo_set_source_rgba(m_cr, 0, 0, 0, 1);
    // An inverted mask starts fully covered, and the polygons then erase from it. The operator
    // returns to its earlier value when the group is popped.
    if (inverted) {
        cairo_paint(m_cr);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    }
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    for (const auto& polygon : worldPolygons) {
        if (polygon.size() < 3) continue;
        pathPolygon(polygon);
        // Filling the polygons one at a time makes overlaps harmless: covering or erasing the same
        // spot twice is the same as once, whichever way each polygon is turned.
        cairo_fill(m_cr);
    }
    cairo_pattern_t* alpha = cairo_pop_group(m_cr);
    // Both groups were pushed under the same state, so their patterns line up in device space.
    cairo_set_source(m_cr, content);
    cairo_mask(m_cr, alpha);
    // Popped groups belong to the caller, and the context holds its own reference to its source,
    // so both patterns can be given up here.
    cairo_pattern_destroy(alpha);
    cairo_pattern_destroy(content);
    m_drawable = true;
}

}  // namespace engine
