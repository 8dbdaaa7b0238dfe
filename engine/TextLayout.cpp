#include "engine/TextLayout.h"

#include <cairo.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <list>
#include <map>
#include <pango/pangocairo.h>
#include <set>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

const char* kFallbackFamilies = "DejaVu Sans,WenQuanYi Micro Hei";

// Laid-out texts are kept by text and style, most recent first, so a label costs its layout once
// and not every frame; the oldest go when there are more than this many.
const size_t kMaxLayouts = 2048;

struct LayoutKey {
    std::string text;
    std::string fontName;
    float fontSize;
    float width;
    TextHAlignment hAlign;
    bool operator==(const LayoutKey& o) const {
        return fontSize == o.fontSize && width == o.width && hAlign == o.hAlign && text == o.text &&
               fontName == o.fontName;
    }
};

struct LayoutKeyHash {
    size_t operator()(const LayoutKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        h = h * 31 + std::hash<std::string>()(k.fontName);
        h = h * 31 + std::hash<float>()(k.fontSize);
        h = h * 31 + std::hash<float>()(k.width);
        return h * 31 + static_cast<size_t>(k.hAlign);
    }
};

struct CachedLayout {
    LayoutKey key;
    PangoLayout* layout;
    Size extent;
    unsigned long long serial;  // never reused, so what is kept of a layout names it safely
};

struct Fonts {
    PangoFontMap* map = nullptr;
    // One context measures and draws every text: a context per drawing made the font map keep
    // fonts for each, without bound.
    PangoContext* context = nullptr;
    std::map<std::string, std::string> familyByFile;  // full path -> family
    std::set<std::string> loggedMissing;
    std::list<CachedLayout> layouts;  // most recent first
    std::unordered_map<LayoutKey, std::list<CachedLayout>::iterator, LayoutKeyHash> layoutByKey;

    void reset() {
        dropLayouts();
        if (context) g_object_unref(context);
        if (map) g_object_unref(map);
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        applyOptions(context);
    }

    void dropLayouts() {
        for (CachedLayout& c : layouts) g_object_unref(c.layout);
        layouts.clear();
        layoutByKey.clear();
    }

    // Unhinted metrics keep a text's size the same at every scale, so a label measured at the
    // design resolution lays out the same in a window of any size.
    static void applyOptions(PangoContext* context) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
    }
};

Fonts& fonts() {
    static Fonts* instance = [] {
        auto* f = new Fonts();  // lives until the process ends
        f->reset();
        return f;
    }();
    return *instance;
}

bool looksLikeFontFile(const std::string& name) {
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

std::string baseNameWithoutExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// The family of a font file, registered with fontconfig on first use; empty when unusable.
std::string familyOfFile(const std::string& fontName) {
    Fonts& f = fonts();
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontName);
    if (full.empty()) {
        if (f.loggedMissing.insert(fontName).second)
            log("TextLayout: font file \"%s\" not found; the system font is used", fontName.c_str());
        return std::string();
    }
    auto it = f.familyByFile.find(full);
    if (it != f.familyByFile.end()) return it->second;
    std::string family;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(full.c_str()), 0, nullptr, &count);
    FcChar8* name = nullptr;
    if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name &&
        FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(full.c_str()))) {
        family = reinterpret_cast<const char*>(name);
        f.reset();  // a fresh font map sees the added font
    } else if (f.loggedMissing.insert(fontName).second) {
        log("TextLayout: font file \"%s\" is not a usable font; the system font is used", fontName.c_str());
    }
    if (pattern) FcPatternDestroy(pattern);
    f.familyByFile[full] = family;
    return family;
}

std::string validUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return text;
    gchar* fixed = g_utf8_make_valid(text.data(), gssize(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

void configure(PangoLayout* layout, const std::string& text, const TextStyle& style, const std::string& families) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, families.c_str());
    float size = style.fontSize > 0 ? style.fontSize : 12.f;
    pango_font_description_set_absolute_size(desc, double(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.dimensions.width > 0) {
        pango_layout_set_width(layout, int(style.dimensions.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
    }
    PangoAlignment align = style.hAlign == TextHAlignment::CENTER  ? PANGO_ALIGN_CENTER
                           : style.hAlign == TextHAlignment::RIGHT ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout, align);
    std::string valid = validUtf8(text);
    pango_layout_set_text(layout, valid.c_str(), int(valid.size()));
}

Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return Size(float(logical.width) / PANGO_SCALE, float(logical.height) / PANGO_SCALE);
}

// The text laid out in the one context, from the cache or made now.
const CachedLayout& layoutFor(const std::string& text, const TextStyle& style) {
    Fonts& f = fonts();
    LayoutKey key{text, style.fontName, style.fontSize, style.dimensions.width > 0 ? style.dimensions.width : 0.f,
                  style.hAlign};
    auto found = f.layoutByKey.find(key);
    if (found != f.layoutByKey.end()) {
        f.layouts.splice(f.layouts.begin(), f.layouts, found->second);
        return *found->second;
    }
    // Before the layout is made: a font file seen for the first time resets the font map.
    const std::string families = TextLayout::familiesFor(style.fontName);
    PangoLayout* layout = pango_layout_new(f.context);
    configure(layout, text, style, families);
    static unsigned long long serials = 0;
    f.layouts.push_front(CachedLayout{key, layout, logicalSize(layout), ++serials});
    f.layoutByKey[key] = f.layouts.begin();
    if (f.layouts.size() > kMaxLayouts) {
        g_object_unref(f.layouts.back().layout);
        f.layoutByKey.erase(f.layouts.back().key);
        f.layouts.pop_back();
    }
    return f.layouts.front();
}

}  // namespace

std::string TextLayout::familiesFor(const std::string& fontName) {
    std::string family;
    if (looksLikeFontFile(fontName)) {
        family = familyOfFile(fontName);
        // A system font named by a file name ("fonts/arial.ttf") falls back to its base name.
        if (family.empty()) family = baseNameWithoutExtension(fontName);
    } else {
        family = fontName;
    }
    return family.empty() ? std::string(kFallbackFamilies) : family + "," + kFallbackFamilies;
}

Size TextLayout::measureText(const std::string& text, const TextStyle& style) {
    return layoutFor(text, style).extent;
}

Size TextLayout::measure(const std::string& text, const TextStyle& style) {
    Size size = measureText(text, style);
    if (style.dimensions.width > 0) size.width = style.dimensions.width;
    if (style.dimensions.height > 0) size.height = style.dimensions.height;
    return size;
}

namespace {

// A laid-out text rendered once as a mask at one device scale, so that a frame paints a small
// surface instead of running every glyph through the rasteriser again. The colour is applied when
// painting, so fades and tints share one mask. The oldest go past a total of kMaxMaskBytes.
const size_t kMaxMaskBytes = 32u << 20;
const double kMaxMaskPixels = 4.0 * 1024 * 1024;  // larger texts are drawn directly

struct MaskKey {
    unsigned long long layout;
    double sx, sy, x, y, clipW, clipH;
    bool operator==(const MaskKey& o) const {
        return layout == o.layout && sx == o.sx && sy == o.sy && x == o.x && y == o.y && clipW == o.clipW &&
               clipH == o.clipH;
    }
};
struct MaskKeyHash {
    size_t operator()(const MaskKey& k) const {
        size_t h = std::hash<unsigned long long>()(k.layout);
        for (double d : {k.sx, k.sy, k.x, k.y, k.clipW, k.clipH}) h = h * 31 + std::hash<double>()(d);
        return h;
    }
};
struct CachedMask {
    MaskKey key;
    cairo_surface_t* surface;  // A8, device pixels
    double left, top;          // its corner in the text's user space
    size_t bytes;
};
struct Masks {
    std::list<CachedMask> order;  // most recent first
    std::unordered_map<MaskKey, std::list<CachedMask>::iterator, MaskKeyHash> byKey;
    size_t bytes = 0;

    void dropOldest() {
        cairo_surface_destroy(order.back().surface);
        bytes -= order.back().bytes;
        byKey.erase(order.back().key);
        order.pop_back();
    }
};
Masks& masks() {
    static Masks* m = new Masks;  // lives until the process ends
    return *m;
}

// Scales kept to a few digits, so a scale computed two ways meets one mask.
double quantize(double v) { return std::round(v * 4096.0) / 4096.0; }

void drawDirect(cairo_t* cr, PangoLayout* layout, float x, float y, const TextStyle& style, const Size& box,
                const Color4F& color) {
    cairo_save(cr);
    if (style.dimensions.height > 0) {
        cairo_rectangle(cr, 0, 0, box.width, box.height);
        cairo_clip(cr);
    }
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

// The mask of the layout at the CTM's scale, made when missing; null when it cannot be cached.
const CachedMask* maskFor(const CachedLayout& cached, float x, float y, const TextStyle& style, const Size& box,
                          double sx, double sy) {
    Masks& m = masks();
    PangoLayout* layout = cached.layout;
    const bool clipped = style.dimensions.height > 0;
    MaskKey key{cached.serial, sx, sy, x, y, clipped ? box.width : -1.0, clipped ? box.height : -1.0};
    auto found = m.byKey.find(key);
    if (found != m.byKey.end()) {
        m.order.splice(m.order.begin(), m.order, found->second);
        return &*found->second;
    }
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    double left = x + double(ink.x) / PANGO_SCALE, top = y + double(ink.y) / PANGO_SCALE;
    double right = left + double(ink.width) / PANGO_SCALE, bottom = top + double(ink.height) / PANGO_SCALE;
    if (clipped) {
        left = std::max(left, 0.0);
        top = std::max(top, 0.0);
        right = std::min(right, double(box.width));
        bottom = std::min(bottom, double(box.height));
    }
    // One pixel of room on each side for antialiased edges.
    left -= 1.0 / sx;
    top -= 1.0 / sy;
    const double w = std::ceil((right - left) * sx) + 1, h = std::ceil((bottom - top) * sy) + 1;
    if (!(w > 0 && h > 0) || w * h > kMaxMaskPixels) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, int(w), int(h));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* mc = cairo_create(surface);
    cairo_scale(mc, sx, sy);
    cairo_translate(mc, -left, -top);
    if (clipped) {
        cairo_rectangle(mc, 0, 0, box.width, box.height);
        cairo_clip(mc);
    }
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    cairo_move_to(mc, x, y);
    pango_cairo_show_layout(mc, layout);
    cairo_destroy(mc);
    cairo_surface_flush(surface);
    const size_t bytes = size_t(cairo_image_surface_get_stride(surface)) * size_t(h);
    m.order.push_front(CachedMask{key, surface, left, top, bytes});
    m.byKey[key] = m.order.begin();
    m.bytes += bytes;
    while (m.bytes > kMaxMaskBytes && m.order.size() > 1) m.dropOldest();
    return &m.order.front();
}

}  // namespace

void TextLayout::draw(cairo_t* cr, const std::string& text, const TextStyle& style, const Size& box,
                      const Color4F& color) {
    if (text.empty() || color.a <= 0.f) return;
    const CachedLayout& cached = layoutFor(text, style);
    PangoLayout* layout = cached.layout;
    const Size extent = cached.extent;
    float y = 0.f;
    if (style.vAlign == TextVAlignment::CENTER) y = (box.height - extent.height) * 0.5f;
    else if (style.vAlign == TextVAlignment::BOTTOM) y = box.height - extent.height;
    float x = 0.f;
    if (style.dimensions.width <= 0) {
        // Without a wrapping width pango aligns lines among themselves; place the block in the box.
        if (style.hAlign == TextHAlignment::CENTER) x = (box.width - extent.width) * 0.5f;
        else if (style.hAlign == TextHAlignment::RIGHT) x = box.width - extent.width;
    }
    // Upright and unmirrored text comes from its mask; turned or mirrored text is drawn as it is.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    const CachedMask* mask = nullptr;
    if (ctm.xy == 0 && ctm.yx == 0 && ctm.xx > 0 && ctm.yy > 0)
        mask = maskFor(cached, x, y, style, box, quantize(ctm.xx), quantize(ctm.yy));
    if (!mask) {
        drawDirect(cr, layout, x, y, style, box, color);
        return;
    }
    double dx = mask->left, dy = mask->top;
    cairo_user_to_device(cr, &dx, &dy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_mask_surface(cr, mask->surface, std::round(dx), std::round(dy));
    cairo_restore(cr);
}

}  // namespace engine
