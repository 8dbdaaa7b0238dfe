#include "engine/TextLayout.h"

#include <cairo.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fontconfig/fontconfig.h>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <pango/pangocairo.h>
#include <pthread.h>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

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

// Pango's font map, its context and the fonts they hand out are not thread-safe; every pango and
// fontconfig call holds this lock, taken by the main thread's texts and by the font warmer below.
// The caches of layouts and masks are the main thread's own: a text drawn as before takes no lock.
std::recursive_mutex& pangoMutex() {
    static std::recursive_mutex* m = new std::recursive_mutex;  // lives until the process ends
    return *m;
}
std::atomic<int> g_textsWaiting{0};
std::atomic<long long> g_lastTextUse{0};  // steady clock, ns

long long steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The main thread's hold on pango; the warmer keeps out of the way while one waits.
class PangoLock {
public:
    PangoLock() {
        ++g_textsWaiting;
        pangoMutex().lock();
        --g_textsWaiting;
    }
    ~PangoLock() {
        g_lastTextUse = steadyNow();
        pangoMutex().unlock();
    }
    PangoLock(const PangoLock&) = delete;
    PangoLock& operator=(const PangoLock&) = delete;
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

void registerAppFontFiles(Fonts& f);
void warmFamilies(const std::string& families, bool again = false);
void configure(PangoLayout* layout, const std::string& text, const TextStyle& style, const std::string& families);

Fonts& fonts() {
    static Fonts* instance = [] {
        auto* f = new Fonts();  // lives until the process ends
        // The app's own font files join fontconfig before the font map first matches, so that
        // their first texts find them there without a fresh font map.
        registerAppFontFiles(*f);
        f->reset();
        // One text shaped here, before the font warmer exists: the text libraries register their
        // own clean-ups at exit on first use, and those must run after the warmer has stopped
        // (exit handlers run last first).
        PangoLayout* first = pango_layout_new(f->context);
        configure(first, "0\u91d1", TextStyle(), kFallbackFamilies);
        PangoRectangle extent;
        pango_layout_get_extents(first, nullptr, &extent);
        g_object_unref(first);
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

std::string canonicalPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out(real);
    free(real);
    return out;
}

// Whether fontconfig already lists the file (a system font, or one of the app's registered at
// start), so that the font map sees it as it is.
bool fontconfigHasFile(const std::string& full) {
    const std::string wanted = canonicalPath(full);
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), set);
        if (!fonts) continue;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file &&
                canonicalPath(reinterpret_cast<const char*>(file)) == wanted)
                return true;
        }
    }
    return false;
}

// The family a font file declares; empty when it is not a font.
std::string familyDeclaredBy(const std::string& full) {
    std::string family;
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(full.c_str()), 0, nullptr, &count);
    FcChar8* name = nullptr;
    if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name)
        family = reinterpret_cast<const char*>(name);
    if (pattern) FcPatternDestroy(pattern);
    return family;
}

// The font files in the search paths and their "fonts" folders, added to fontconfig at once.
void registerAppFontFiles(Fonts& f) {
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& root : files->getSearchPaths()) {
        for (const std::string& dir : {root, root + "fonts/"}) {
            for (const std::string& name : files->listFiles(dir)) {
                if (!looksLikeFontFile(name)) continue;
                const std::string full = dir + name;
                if (f.familyByFile.count(full)) continue;
                std::string family = familyDeclaredBy(full);
                if (family.empty()) continue;  // logged when a text asks for it
                if (!fontconfigHasFile(full) &&
                    !FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(full.c_str())))
                    continue;
                f.familyByFile[full] = family;
            }
        }
    }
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
    std::string family = familyDeclaredBy(full);
    if (!family.empty() && !fontconfigHasFile(full)) {
        // A font file outside the app's folders: only a fresh font map sees what was added.
        if (FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(full.c_str()))) {
            f.reset();
            warmFamilies(std::string(), true);
        } else
            family.clear();
    }
    if (family.empty() && f.loggedMissing.insert(fontName).second)
        log("TextLayout: font file \"%s\" is not a usable font; the system font is used", fontName.c_str());
    f.familyByFile[full] = family;
    return family;
}

// Fonts load on first use, per family list and size: fontconfig matches and sorts, the faces open,
// the glyphs load. Paid by the frame that first shows a text in a size, that is a few ms each. The
// warmer does it ahead on a thread of its own, for the family lists the app uses and the sizes its
// texts mostly take, one list and size at a time under the lock, while no text waits.
const float kWarmSizes[] = {24, 28, 30, 26, 22, 32, 36, 34, 40, 20, 48, 50, 60, 35, 18, 16, 14, 12};
// Digits, Latin letters and a few of the app's common CJK characters: their glyphs, and the CJK
// font behind the fallback, load with the fonts.
const char* kWarmText =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "\u91d1\u5e01\u9053\u5177\u5173\u5361\u5206\u6570\u786e\u5b9a\u53d6\u6d88";
// A text used within this long keeps the warmer off: a screen being built lays out many texts.
const long long kWarmQuietNs = 4 * 1000 * 1000;

class FontWarmer {
public:
    static FontWarmer& instance() {
        static FontWarmer* warmer = [] {
            // The font map first: its first text registers the text libraries' exit clean-ups
            // before the warmer's own, so the warmer stops before they run.
            Fonts& f = fonts();
            auto* w = new FontWarmer;  // lives until the process ends; its thread stops at exit
            std::atexit([] { FontWarmer::instance().stop(); });
            // A child forked while a font loads would find the locks held, and no warmer thread.
            pthread_atfork(
                [] {
                    pangoMutex().lock();
                    FontWarmer::instance().m_mutex.lock();
                },
                [] {
                    FontWarmer::instance().m_mutex.unlock();
                    pangoMutex().unlock();
                },
                [] {
                    FontWarmer& self = FontWarmer::instance();
                    self.m_thread = nullptr;  // the parent's; not joined here
                    self.m_mutex.unlock();
                    pangoMutex().unlock();
                });
            // The default font and the system font the app's texts name, then the app's files.
            w->add(kFallbackFamilies);
            w->add(std::string("Arial,") + kFallbackFamilies);
            for (const auto& file : f.familyByFile) w->add(file.second + "," + kFallbackFamilies);
            return w;
        }();
        return *warmer;
    }
    // Called under the pango lock. A family list is queued once; `again` queues every known one
    // anew (a fresh font map forgot them).
    void add(const std::string& families, bool again = false) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) return;
        if (again) {
            m_jobs.clear();
            for (const std::string& known : m_families) queue(known);
        } else if (m_families.insert(families).second) {
            queue(families);
        }
        if (!m_thread && !m_jobs.empty()) m_thread = new std::thread([this] { run(); });
        m_wake.notify_all();
    }

private:
    struct Job {
        std::string families;
        float size;
    };
    FontWarmer() = default;

    // At exit, before fontconfig and pango go: the current font finishes loading, the rest is left.
    void stop() {
        std::thread* thread = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            thread = m_thread;
            m_thread = nullptr;
        }
        m_wake.notify_all();
        if (thread) {
            thread->join();
            delete thread;
        }
    }
    void queue(const std::string& families) {
        for (float size : kWarmSizes) m_jobs.push_back(Job{families, size});
    }
    bool stopping() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopping;
    }
    void run() {
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_stopping) return;
                job = m_jobs.front();
                m_jobs.pop_front();
            }
            while (g_textsWaiting > 0 || steadyNow() - g_lastTextUse < kWarmQuietNs) {
                if (stopping()) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::lock_guard<std::recursive_mutex> pango(pangoMutex());
            if (stopping()) return;
            warm(job);
        }
    }
    static void warm(const Job& job);

    std::mutex m_mutex;  // taken after the pango lock, never before it
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::set<std::string> m_families;
    bool m_stopping = false;
    std::thread* m_thread = nullptr;
};

void FontWarmer::warm(const Job& job) {
    // A layout of its own, so the cache of laid-out texts is not touched from here.
    PangoLayout* layout = pango_layout_new(fonts().context);
    TextStyle style;
    style.fontSize = job.size;
    configure(layout, kWarmText, style, job.families);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
}

void warmFamilies(const std::string& families, bool again) { FontWarmer::instance().add(families, again); }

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
    PangoLock lock;
    // Before the layout is made: a font file from outside the app's folders resets the font map.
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
    PangoLock lock;
    std::string family;
    if (looksLikeFontFile(fontName)) {
        family = familyOfFile(fontName);
        // A system font named by a file name ("fonts/arial.ttf") falls back to its base name.
        if (family.empty()) family = baseNameWithoutExtension(fontName);
    } else {
        family = fontName;
    }
    std::string families = family.empty() ? std::string(kFallbackFamilies) : family + "," + kFallbackFamilies;
    // The other sizes of a family list a text asks for load ahead.
    warmFamilies(families);
    return families;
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
    PangoLock lock;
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
    PangoLock lock;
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
