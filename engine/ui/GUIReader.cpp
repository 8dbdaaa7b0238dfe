/*
 * Turns JSON layout text into a tree of widgets, and a tree of widgets back into such text. On the
 * way in, the text is parsed and readWidget recurses from the root: it creates a widget from its
 * class name, applies class keys, size, scroll keys and common keys in that order, then reads the
 * children. All levels share one error string, and once it is filled the whole tree is given up
 * and logged. On the way out, writeWidget recurses in the same shape and compares each widget with
 * a new one of its class. Both directions use the same name tables and key names, so a new key or
 * class needs both sides.
 */
#include "engine/ui/GUIReader.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/FileUtils.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
namespace {

using Value = rapidjson::Value;

// Limits of what a layout may say; beyond them the file is damaged, not a design.
constexpr int kMaxDepth = 32;
// Bounds each axis of a position on both sides of zero.
constexpr double kMaxCoordinate = 100000.0;
// Bounds widget sizes, text areas, inner sizes and list margins, which start at 0.
constexpr double kMaxSide = 16384.0;
// Bounds the anchor as well as the scale, with either sign.
constexpr double kMaxScale = 1000.0;
constexpr double kMaxFontSize = 1000.0;
// Bounds the cell of a TextAtlas; the lower bound there is 1, so 0 is left free to mean that the
// key was absent.
constexpr int kMaxItemSide = 4096;

// Matches the class name exactly, case included, and gives null for a name it does not know. The
// writer passes getDescription() through here too, so a class added here must describe itself by
// the same word, and needs branches in readClassKeys and writeClassKeys if it has keys of its own.
Widget* createByClass(const std::string& name) {
    if (name == "Widget") return Widget::create();
    if (name == "Layout") return Layout::create();
    if (name == "ScrollView") return ScrollView::create();
    if (name == "ListView") return ListView::create();
    if (name == "PageView") return PageView::create();
    if (name == "Button") return Button::create();
    if (name == "ImageView") return ImageView::create();
    if (name == "Text") return Text::create();
    if (name == "TextAtlas") return TextAtlas::create();
    if (name == "TextBMFont") return TextBMFont::create();
    if (name == "LoadingBar") return LoadingBar::create();
    if (name == "CheckBox") return CheckBox::create();
    if (name == "Slider") return Slider::create();
    return nullptr;
}

// Pairs the word used in the file with the enum value it stands for. One table serves choice() for
// reading and nameOf() for writing, so the two directions cannot drift apart. Order matters in one
// way: the first entry is what nameOf() falls back to.
template <typename E>
using Names = std::vector<std::pair<const char*, E>>;

// The table is a local static, built on the first call and then shared, so the reference handed
// out stays valid. The other tables below work the same way.
const Names<ScrollView::Direction>& directionNames() {
    static const Names<ScrollView::Direction> names = {{"none", ScrollView::Direction::NONE},
                                                       {"vertical", ScrollView::Direction::VERTICAL},
                                                       {"horizontal", ScrollView::Direction::HORIZONTAL},
                                                       {"both", ScrollView::Direction::BOTH}};
    return names;
}

const Names<ListView::Gravity>& gravityNames() {
    static const Names<ListView::Gravity> names = {{"left", ListView::Gravity::LEFT},
                                                   {"right", ListView::Gravity::RIGHT},
                                                   {"centerHorizontal", ListView::Gravity::CENTER_HORIZONTAL},
                                                   {"top", ListView::Gravity::TOP},
                                                   {"bottom", ListView::Gravity::BOTTOM},
                                                   {"centerVertical", ListView::Gravity::CENTER_VERTICAL}};
    return names;
}

const Names<TextHAlignment>& hAlignNames() {
    static const Names<TextHAlignment> names = {
        {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}};
    return names;
}

const Names<TextVAlignment>& vAlignNames() {
    static const Names<TextVAlignment> names = {
        {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}};
    return names;
}

// A LoadingBar and a ScrollView both use the key "direction" but take different words, hence two
// tables.
const Names<LoadingBar::Direction>& barDirectionNames() {
    static const Names<LoadingBar::Direction> names = {{"left", LoadingBar::Direction::LEFT},
                                                       {"right", LoadingBar::Direction::RIGHT}};
    return names;
}

// The reader looks words up here; the writer spells out "plist" by itself in writeTextureType, so
// a new type has to be added in both places.
const Names<Widget::TextureResType>& textureTypeNames() {
    static const Names<Widget::TextureResType> names = {{"local", Widget::TextureResType::LOCAL},
                                                        {"plist", Widget::TextureResType::PLIST}};
    return names;
}

// Searches from the front and returns the first word paired with the value. A value with no entry
// gets the first word of the table, for example "none" for a scroll direction, so the result is
// not null as long as the table has an entry.
template <typename E>
const char* nameOf(const Names<E>& names, E value) {
    for (const auto& n : names)
        if (n.second == value) return n.first;
    return names.front().first;
}

// ---------------------------------------------------------------- reading

enum class Got { ABSENT, OK, BAD };

// The keys of one widget object; the first fault found is kept in `error`.
class Fields {
public:
    // Keeps a reference to the JSON object and a pointer to the caller's error string, so both
    // must outlive this reader. The string has to start out empty, because fail() takes any text
    // in it as an earlier fault.
    Fields(const Value& object, std::string path, std::string* error)
        : m_object(object), m_path(std::move(path)), m_error(error) {}

    const std::string& path() const { return m_path; }

    // Records the fault as path, key and reason, for example "root.children[1].tag: not an
    // integer". Later faults leave the first message in place, but BAD is returned either way, so
    // callers can write "return fail(...)".
    Got fail(const char* key, const char* what) {
        if (m_error->empty()) *m_error = m_path + "." + key + ": " + what;
        return Got::BAD;
    }

    // Looks a key up by name, so the order of keys in the file has no effect on the order in which
    // they are applied. A key whose value is JSON null is found, and so counts as a wrong type
    // rather than as absent.
    const Value* find(const char* key) const {
        auto it = m_object.FindMember(key);
        return it == m_object.MemberEnd() ? nullptr : &it->value;
    }

    // Sets the pattern of the readers below: ABSENT when the key is not there, BAD with a recorded
    // fault when the value does not fit, OK when `out` has been filled. On ABSENT and BAD `out`
    // keeps what it held, which is how callers supply defaults.
    Got string(const char* key, std::string* out) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (!v->IsString()) return fail(key, "not a text");
        // Copies by length rather than up to a zero byte, so the text is taken whole and does not
        // depend on the parsed document afterwards.
        out->assign(v->GetString(), v->GetStringLength());
        return Got::OK;
    }

    Got boolean(const char* key, bool* out) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (!v->IsBool()) return fail(key, "not true or false");
        *out = v->GetBool();
        return Got::OK;
    }

    // Both bounds are inclusive and must themselves fit in an int, since the cast below relies on
    // the range check. A number written with a fraction is refused even when it is whole: 3 is
    // accepted, 3.0 is "not an integer".
    Got integer(const char* key, long long lo, long long hi, int* out) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (!v->IsInt64()) return fail(key, "not an integer");
        long long n = v->GetInt64();
        if (n < lo || n > hi) return fail(key, "out of range");
        *out = static_cast<int>(n);
        return Got::OK;
    }

    Got number(const char* key, double lo, double hi, float* out) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (!v->IsNumber()) return fail(key, "not a number");
        double d = v->GetDouble();
        // The check is made on the double, before narrowing, so a huge value is refused here
        // instead of overflowing the float.
        if (!std::isfinite(d) || d < lo || d > hi) return fail(key, "out of range");
        *out = static_cast<float>(d);
        return Got::OK;
    }

    // Reads a two-element array with the same bounds for both numbers. Both are checked before
    // either is stored, so a bad second number does not leave `a` changed and `b` old.
    Got pair(const char* key, double lo, double hi, float* a, float* b) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber())
            return fail(key, "not a pair of numbers");
        double x = (*v)[0].GetDouble(), y = (*v)[1].GetDouble();
        if (!std::isfinite(x) || !std::isfinite(y) || x < lo || x > hi || y < lo || y > hi)
            return fail(key, "out of range");
        *a = static_cast<float>(x);
        *b = static_cast<float>(y);
        return Got::OK;
    }

    Got vec2(const char* key, double lo, double hi, Vec2* out) { return pair(key, lo, hi, &out->x, &out->y); }

    // Zero is allowed, a negative side is not: [0, 20] passes and [-1, 20] is out of range.
    Got size(const char* key, Size* out) { return pair(key, 0, kMaxSide, &out->width, &out->height); }

    // `out` must have room for `channels` bytes. Bytes are stored as they are checked, so a fault
    // in a later channel leaves the earlier ones written; color3 and color4 therefore pass a local
    // array and build the color only on OK.
    Got color(const char* key, size_t channels, uint8_t* out) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (!v->IsArray() || v->Size() != channels) return fail(key, channels == 3 ? "not [r, g, b]" : "not [r, g, b, a]");
        for (rapidjson::SizeType i = 0; i < channels; ++i) {
            const Value& c = (*v)[i];
            // Tested as an int before the cast, because 256 would otherwise wrap to 0 and -1 to
            // 255.
            if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > 255) return fail(key, "a channel is not 0 to 255");
            out[i] = static_cast<uint8_t>(c.GetInt());
        }
        return Got::OK;
    }

    Got color3(const char* key, Color3B* out) {
        uint8_t c[3];
        Got got = color(key, 3, c);
        if (got == Got::OK) *out = Color3B(c[0], c[1], c[2]);
        return got;
    }

    Got color4(const char* key, Color4B* out) {
        uint8_t c[4];
        Got got = color(key, 4, c);
        if (got == Got::OK) *out = Color4B(c[0], c[1], c[2], c[3]);
        return got;
    }

    // Translates a word to its enum value by exact comparison. A value that is not a string and a
    // word not in the table end in the same fault, and `out` then keeps the caller's default.
    template <typename E>
    Got choice(const char* key, const Names<E>& names, E* out) {
        const Value* v = find(key);
        if (!v) return Got::ABSENT;
        if (v->IsString()) {
            for (const auto& n : names) {
                if (std::string(n.first) == v->GetString()) {
                    *out = n.second;
                    return Got::OK;
                }
            }
        }
        return fail(key, "not one of the names it takes");
    }

private:
    // Refers into the parsed document, which must stay alive while the keys are read.
    const Value& m_object;
    std::string m_path;
    // Shared with the readers of the parent and child widgets, so a fault at any level is seen by
    // all of them.
    std::string* m_error;
};

// Runs for a widget of any class that derives from Layout, after its own class keys.
void readLayoutKeys(Layout* layout, Fields& f) {
    Color3B color;
    if (f.color3("backgroundColor", &color) == Got::OK) {
        layout->setBackGroundColor(color);
        // The color key also switches the fill to SOLID. The writer emits "backgroundColor" for
        // that type alone, so the two calls belong together.
        layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    }
    int opacity = 0;
    if (f.integer("backgroundOpacity", 0, 255, &opacity) == Got::OK)
        layout->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    // The result can be dropped: without the key the type stays LOCAL, and a bad word is already
    // recorded in the shared error, which makes readWidget return null at its end.
    f.choice("textureType", textureTypeNames(), &type);
    std::string image;
    if (f.string("backgroundImage", &image) == Got::OK) layout->setBackGroundImage(image, type);
    bool clipping = false;
    if (f.boolean("clipping", &clipping) == Got::OK) layout->setClippingEnabled(clipping);
}

// Picks the branch by the widget's real type and applies the keys of that class. It has no result
// of its own; a faulty key is skipped or left at its default here, and the recorded error discards
// the widget later. Since the branches form an else chain, a derived class with its own keys must
// be tested before its base.
void readClassKeys(Widget* widget, Fields& f) {
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    f.choice("textureType", textureTypeNames(), &type);
    std::string s;
    if (auto* button = dynamic_cast<Button*>(widget)) {
        std::string normal, pressed, disabled;
        // A missing picture name stays empty and is still passed on, because the three pictures
        // are loaded in a single call and share one texture type.
        f.string("normal", &normal);
        f.string("pressed", &pressed);
        f.string("disabled", &disabled);
        button->loadTextures(normal, pressed, disabled, type);
        float fontSize = 0;
        // Font and size are set ahead of the title text, so the text is set on a title that
        // already has them.
        if (f.string("titleFont", &s) == Got::OK) button->setTitleFontName(s);
        if (f.number("titleFontSize", 1, kMaxFontSize, &fontSize) == Got::OK) button->setTitleFontSize(fontSize);
        Color3B color;
        if (f.color3("titleColor", &color) == Got::OK) button->setTitleColor(color);
        if (f.string("title", &s) == Got::OK) button->setTitleText(s);
        bool b = false;
        if (f.boolean("pressedAction", &b) == Got::OK) button->setPressedActionEnabled(b);
        float zoom = 0;
        if (f.number("zoomScale", -1, 10, &zoom) == Got::OK) button->setZoomScale(zoom);
    } else if (auto* image = dynamic_cast<ImageView*>(widget)) {
        if (f.string("image", &s) == Got::OK) image->loadTexture(s, type);
    } else if (auto* text = dynamic_cast<Text*>(widget)) {
        float fontSize = 0;
        if (f.string("font", &s) == Got::OK) text->setFontName(s);
        if (f.number("fontSize", 1, kMaxFontSize, &fontSize) == Got::OK) text->setFontSize(fontSize);
        Size area;
        if (f.size("textArea", &area) == Got::OK) text->setTextAreaSize(area);
        TextHAlignment h = TextHAlignment::LEFT;
        if (f.choice("hAlign", hAlignNames(), &h) == Got::OK) text->setTextHorizontalAlignment(h);
        TextVAlignment v = TextVAlignment::TOP;
        if (f.choice("vAlign", vAlignNames(), &v) == Got::OK) text->setTextVerticalAlignment(v);
        Color4B color;
        if (f.color4("textColor", &color) == Got::OK) text->setTextColor(color);
        if (f.string("text", &s) == Got::OK) text->setString(s);
    } else if (auto* atlas = dynamic_cast<TextAtlas*>(widget)) {
        std::string value, charMap, start;
        // Zero marks a side that was not given. The file cannot ask for it, as the range starts at
        // 1, and the writer leaves the key out for it.
        int w = 0, h = 0;
        f.string("text", &value);
        f.string("charMap", &charMap);
        f.integer("itemWidth", 1, kMaxItemSide, &w);
        f.integer("itemHeight", 1, kMaxItemSide, &h);
        // The length is counted in bytes, so "0" passes, while an empty text or a character that
        // takes several bytes in UTF-8 is a fault.
        if (f.string("startChar", &start) == Got::OK && start.size() != 1) f.fail("startChar", "not one character");
        atlas->setProperty(value, charMap, w, h, start);
    } else if (auto* bm = dynamic_cast<TextBMFont*>(widget)) {
        if (f.string("fnt", &s) == Got::OK) bm->setFntFile(s);
        if (f.string("text", &s) == Got::OK) bm->setString(s);
    } else if (auto* bar = dynamic_cast<LoadingBar*>(widget)) {
        if (f.string("image", &s) == Got::OK) bar->loadTexture(s, type);
        LoadingBar::Direction d = LoadingBar::Direction::LEFT;
        if (f.choice("direction", barDirectionNames(), &d) == Got::OK) bar->setDirection(d);
        float percent = 0;
        // A bar takes a fractional percent such as 12.5; the slider further down takes whole
        // numbers only.
        if (f.number("percent", 0, 100, &percent) == Got::OK) bar->setPercent(percent);
    } else if (auto* box = dynamic_cast<CheckBox*>(widget)) {
        std::string back, backSelected, cross, backDisabled, crossDisabled;
        f.string("background", &back);
        f.string("backgroundSelected", &backSelected);
        f.string("cross", &cross);
        f.string("backgroundDisabled", &backDisabled);
        f.string("crossDisabled", &crossDisabled);
        box->loadTextures(back, backSelected, cross, backDisabled, crossDisabled, type);
        bool selected = false;
        if (f.boolean("selected", &selected) == Got::OK) box->setSelected(selected);
    } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
        std::string bar, progress, ball, ballPressed, ballDisabled;
        f.string("bar", &bar);
        f.string("progressBar", &progress);
        f.string("ball", &ball);
        f.string("ballPressed", &ballPressed);
        f.string("ballDisabled", &ballDisabled);
        slider->loadBarTexture(bar, type);
        slider->loadProgressBarTexture(progress, type);
        slider->loadSlidBallTextures(ball, ballPressed, ballDisabled, type);
        int percent = 0;
        if (f.integer("percent", 0, 100, &percent) == Got::OK) slider->setPercent(percent);
    }
    if (auto* layout = dynamic_cast<Layout*>(widget)) readLayoutKeys(layout, f);
}

// Does nothing for a widget that is not a ScrollView. readWidget calls it after "size" has been
// applied, so the inner size is set on a view that already has its outer one.
void readScrollKeys(Widget* widget, Fields& f) {
    auto* scroll = dynamic_cast<ScrollView*>(widget);
    if (!scroll) return;
    ScrollView::Direction d = ScrollView::Direction::VERTICAL;
    if (f.choice("direction", directionNames(), &d) == Got::OK) scroll->setDirection(d);
    auto* list = dynamic_cast<ListView*>(widget);
    if (list) {
        float margin = 0;
        if (f.number("itemsMargin", 0, kMaxSide, &margin) == Got::OK) list->setItemsMargin(margin);
        ListView::Gravity g = ListView::Gravity::CENTER_HORIZONTAL;
        if (f.choice("gravity", gravityNames(), &g) == Got::OK) list->setGravity(g);
    }
    Size inner;
    // Lists and page views do not take this key. The tests stop before f.size() is called, so for
    // them "innerSize" is ignored like an unknown key, even when its value is malformed.
    if (!list && !dynamic_cast<PageView*>(widget) && f.size("innerSize", &inner) == Got::OK)
        scroll->setInnerContainerSize(inner);
}

// Applies the keys that any class may have. Each setter is called only when its key was read
// successfully, so an absent key leaves the value that create() or the class keys gave.
void readCommonKeys(Widget* widget, Fields& f) {
    std::string name;
    if (f.string("name", &name) == Got::OK) widget->setName(name);
    int n = 0;
    // The bounds are the full range of a 32-bit int, so negative tags are valid and only values
    // that would not fit are refused.
    if (f.integer("tag", INT32_MIN, INT32_MAX, &n) == Got::OK) widget->setTag(n);
    Vec2 v;
    if (f.vec2("anchor", -kMaxScale, kMaxScale, &v) == Got::OK) widget->setAnchorPoint(v);
    if (f.vec2("position", -kMaxCoordinate, kMaxCoordinate, &v) == Got::OK) widget->setPosition(v);
    if (f.vec2("scale", -kMaxScale, kMaxScale, &v) == Got::OK) widget->setScale(v.x, v.y);
    float rotation = 0;
    if (f.number("rotation", -36000, 36000, &rotation) == Got::OK) widget->setRotation(rotation);
    if (f.integer("zOrder", INT32_MIN, INT32_MAX, &n) == Got::OK) widget->setLocalZOrder(n);
    bool b = false;
    if (f.boolean("visible", &b) == Got::OK) widget->setVisible(b);
    if (f.integer("opacity", 0, 255, &n) == Got::OK) widget->setOpacity(static_cast<uint8_t>(n));
    Color3B color;
    if (f.color3("color", &color) == Got::OK) widget->setColor(color);
    if (f.boolean("touchEnabled", &b) == Got::OK) widget->setTouchEnabled(b);
    if (f.boolean("swallowTouches", &b) == Got::OK) widget->setSwallowTouches(b);
    if (f.boolean("enabled", &b) == Got::OK) widget->setEnabled(b);
    // Comes after "enabled", so a brightness given in the file is the last of the two to be
    // applied.
    if (f.boolean("bright", &b) == Got::OK) widget->setBright(b);
}

// Builds one widget and, through recursion, everything below it. `path` names the place for fault
// messages and `depth` is 0 at the root. A null result comes with a non-empty `error`, and a
// returned widget means that no fault was found in its whole subtree.
Widget* readWidget(const Value& v, const std::string& path, int depth, std::string* error) {
    if (!v.IsObject()) {
        if (error->empty()) *error = path + ": not an object";
        return nullptr;
    }
    // Bounds the recursion. The root is depth 0 and depth 32 still passes, so 33 levels are
    // allowed and the next one is refused before its keys are read.
    if (depth > kMaxDepth) {
        if (error->empty()) *error = path + ": nested too deep";
        return nullptr;
    }
    Fields f(v, path, error);
    std::string className;
    if (f.string("class", &className) != Got::OK) {
        // string() has already recorded a fault if "class" has the wrong type; only the absent key
        // still needs a message.
        if (!f.find("class")) f.fail("class", "missing");
        return nullptr;
    }
    Widget* widget = createByClass(className);
    if (!widget) {
        f.fail("class", "not a widget class");
        return nullptr;
    }
    readClassKeys(widget, f);
    Size size;
    if (f.size("size", &size) == Got::OK) {
        // An explicit size also takes the widget out of fitting its content. The writer emits
        // "size" only for widgets in that mode, so without this call the key would be lost when
        // the tree is written back.
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(size);
    }
    readScrollKeys(widget, f);
    readCommonKeys(widget, f);

    if (const Value* children = f.find("children")) {
        if (!children->IsArray()) {
            f.fail("children", "not a list");
            return nullptr;
        }
        auto* pages = dynamic_cast<PageView*>(widget);
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            // Extends the path by the index counted from 0, so the first child of the third child
            // of the root is "root.children[2].children[0]".
            std::string childPath = path + ".children[" + std::to_string(i) + "]";
            Widget* child = readWidget((*children)[i], childPath, depth + 1, error);
            // One bad child fails the parent too, and so on up to the root; a tree is not returned
            // with pieces left out.
            if (!child) return nullptr;
            if (pages) {
                auto* page = dynamic_cast<Layout*>(child);
                // A page must be a Layout but not a ScrollView or anything derived from it, which
                // the first test alone would let through if it is also a Layout. The message can
                // be assigned directly, since a child that was returned proves the error is still
                // empty.
                if (!page || dynamic_cast<ScrollView*>(child)) {
                    *error = childPath + ": a page is a Layout";
                    return nullptr;
                }
                pages->addPage(page);
            } else {
                widget->addChild(child);
            }
        }
    }
    // Catches faults in this widget's own keys, which do not stop the reading by themselves. A
    // widget without children and with a bad "tag" is turned down here.
    return error->empty() ? widget : nullptr;
}

// ---------------------------------------------------------------- writing

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
void writeNumber(Writer& w, float value) {
    // Whole values go out as integers, so 100.0f is written 100 and not 100.0. The limit keeps the
    // cast well inside the range of int64_t.
    if (std::floor(value) == value && std::fabs(value) < 1e15f) {
        w.Int64(static_cast<int64_t>(value));
        return;
    }
    char buf[32];
    // Tries one more digit each round until the text reads back as the same float. 0.1f stops at
    // one digit, and a third needs eight, 0.33333334. Nine significant digits are enough for any
    // finite float, so the loop need not go further.
    for (int precision = 1; precision <= 9; ++precision) {
        snprintf(buf, sizeof(buf), "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    // Parsed again as a double so that the writer prints the short form; passing the float itself
    // would give 0.10000000149011612 for 0.1f.
    w.Double(std::strtod(buf, nullptr));
}

void writePair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    writeNumber(w, a);
    writeNumber(w, b);
    w.EndArray();
}

// Passes the length along, so a zero byte inside the text does not cut it short.
void writeString(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Leaves the key out for an empty string. For picture names this loses nothing, as the reader
// passes an empty name on when the key is absent.
void writeStringIfSet(Writer& w, const char* key, const std::string& value) {
    if (!value.empty()) writeString(w, key, value);
}

void writeColor3(Writer& w, const char* key, const Color3B& c) {
    w.Key(key);
    w.StartArray();
    w.Int(c.r);
    w.Int(c.g);
    w.Int(c.b);
    w.EndArray();
}

void writeColor4(Writer& w, const char* key, const Color4B& c) {
    w.Key(key);
    w.StartArray();
    w.Int(c.r);
    w.Int(c.g);
    w.Int(c.b);
    w.Int(c.a);
    w.EndArray();
}

void writeBool(Writer& w, const char* key, bool value) {
    w.Key(key);
    w.Bool(value);
}

// LOCAL is what the reader assumes without the key, so only the other type has to be written.
void writeTextureType(Writer& w, Widget::TextureResType type) {
    if (type == Widget::TextureResType::PLIST) writeString(w, "textureType", "plist");
}

// The counterpart of readClassKeys and readScrollKeys. `fresh` supplies the defaults: a value
// equal to its own is left out, since create() will bring it back on reading. Strings are instead
// left out when empty, and some flags when they are off.
void writeClassKeys(Writer& w, const Widget* widget, const Widget* fresh) {
    if (auto* button = dynamic_cast<const Button*>(widget)) {
        auto* def = static_cast<const Button*>(fresh);
        // The file has one texture type for all the pictures of a button; the normal picture's
        // type speaks for the three.
        writeTextureType(w, button->getNormalResType());
        writeStringIfSet(w, "normal", button->getNormalFile());
        writeStringIfSet(w, "pressed", button->getPressedFile());
        writeStringIfSet(w, "disabled", button->getDisabledFile());
        writeStringIfSet(w, "title", button->getTitleText());
        writeStringIfSet(w, "titleFont", button->getTitleFontName());
        if (button->getTitleFontSize() != def->getTitleFontSize()) {
            w.Key("titleFontSize");
            writeNumber(w, button->getTitleFontSize());
        }
        if (button->getTitleColor() != def->getTitleColor()) writeColor3(w, "titleColor", button->getTitleColor());
        if (button->isPressedActionEnabled()) writeBool(w, "pressedAction", true);
        if (button->getZoomScale() != def->getZoomScale()) {
            w.Key("zoomScale");
            writeNumber(w, button->getZoomScale());
        }
    } else if (auto* image = dynamic_cast<const ImageView*>(widget)) {
        writeTextureType(w, image->getRenderResType());
        writeStringIfSet(w, "image", image->getRenderFile());
    } else if (auto* text = dynamic_cast<const Text*>(widget)) {
        auto* def = static_cast<const Text*>(fresh);
        writeStringIfSet(w, "text", text->getString());
        writeStringIfSet(w, "font", text->getFontName());
        if (text->getFontSize() != def->getFontSize()) {
            w.Key("fontSize");
            writeNumber(w, text->getFontSize());
        }
        Size area = text->getTextAreaSize();
        // The area is written only while the text fits its content. A text with a size of its own
        // is described by "size" instead.
        if (text->isIgnoreContentAdaptWithSize() && area != Size::ZERO)
            writePair(w, "textArea", area.width, area.height);
        if (text->getTextHorizontalAlignment() != def->getTextHorizontalAlignment())
            writeString(w, "hAlign", nameOf(hAlignNames(), text->getTextHorizontalAlignment()));
        if (text->getTextVerticalAlignment() != def->getTextVerticalAlignment())
            writeString(w, "vAlign", nameOf(vAlignNames(), text->getTextVerticalAlignment()));
        if (text->getTextColor() != def->getTextColor()) writeColor4(w, "textColor", text->getTextColor());
    } else if (auto* atlas = dynamic_cast<const TextAtlas*>(widget)) {
        writeStringIfSet(w, "text", atlas->getString());
        writeStringIfSet(w, "charMap", atlas->getCharMapFile());
        // Zero means that no atlas cell was set; writing it would produce a file the reader
        // refuses, as it wants at least 1.
        if (atlas->getItemWidth() > 0) {
            w.Key("itemWidth");
            w.Int(atlas->getItemWidth());
        }
        if (atlas->getItemHeight() > 0) {
            w.Key("itemHeight");
            w.Int(atlas->getItemHeight());
        }
        writeStringIfSet(w, "startChar", atlas->getStartCharMap());
    } else if (auto* bm = dynamic_cast<const TextBMFont*>(widget)) {
        writeStringIfSet(w, "text", bm->getString());
        writeStringIfSet(w, "fnt", bm->getFntFile());
    } else if (auto* bar = dynamic_cast<const LoadingBar*>(widget)) {
        auto* def = static_cast<const LoadingBar*>(fresh);
        writeTextureType(w, bar->getRenderResType());
        writeStringIfSet(w, "image", bar->getRenderFile());
        if (bar->getDirection() != def->getDirection())
            writeString(w, "direction", nameOf(barDirectionNames(), bar->getDirection()));
        if (bar->getPercent() != def->getPercent()) {
            w.Key("percent");
            writeNumber(w, bar->getPercent());
        }
    } else if (auto* box = dynamic_cast<const CheckBox*>(widget)) {
        writeTextureType(w, box->getResType());
        writeStringIfSet(w, "background", box->getBackGroundFile());
        writeStringIfSet(w, "backgroundSelected", box->getBackGroundSelectedFile());
        writeStringIfSet(w, "cross", box->getFrontCrossFile());
        writeStringIfSet(w, "backgroundDisabled", box->getBackGroundDisabledFile());
        writeStringIfSet(w, "crossDisabled", box->getFrontCrossDisabledFile());
        if (box->isSelected()) writeBool(w, "selected", true);
    } else if (auto* slider = dynamic_cast<const Slider*>(widget)) {
        writeTextureType(w, slider->getResType());
        writeStringIfSet(w, "bar", slider->getBarFile());
        writeStringIfSet(w, "progressBar", slider->getProgressBarFile());
        writeStringIfSet(w, "ball", slider->getBallNormalFile());
        writeStringIfSet(w, "ballPressed", slider->getBallPressedFile());
        writeStringIfSet(w, "ballDisabled", slider->getBallDisabledFile());
        if (slider->getPercent() != 0) {
            w.Key("percent");
            w.Int(slider->getPercent());
        }
    }
    if (auto* layout = dynamic_cast<const Layout*>(widget)) {
        auto* def = static_cast<const Layout*>(fresh);
        // The reader turns the fill to SOLID whenever it meets this key, so writing the color for
        // another type would change the fill on reading.
        if (layout->getBackGroundColorType() == Layout::BackGroundColorType::SOLID)
            writeColor3(w, "backgroundColor", layout->getBackGroundColor());
        if (layout->getBackGroundColorOpacity() != def->getBackGroundColorOpacity()) {
            w.Key("backgroundOpacity");
            w.Int(layout->getBackGroundColorOpacity());
        }
        // The texture type is written only beside an image, because without one there is nothing
        // it would apply to.
        if (!layout->getBackGroundImageFile().empty()) {
            writeTextureType(w, layout->getBackGroundImageResType());
            writeString(w, "backgroundImage", layout->getBackGroundImageFile());
        }
        if (layout->isClippingEnabled() != def->isClippingEnabled())
            writeBool(w, "clipping", layout->isClippingEnabled());
    }
    if (auto* scroll = dynamic_cast<const ScrollView*>(widget)) {
        auto* def = static_cast<const ScrollView*>(fresh);
        if (scroll->getDirection() != def->getDirection())
            writeString(w, "direction", nameOf(directionNames(), scroll->getDirection()));
        auto* list = dynamic_cast<const ListView*>(widget);
        if (list) {
            auto* listDef = static_cast<const ListView*>(fresh);
            if (list->getItemsMargin() != listDef->getItemsMargin()) {
                w.Key("itemsMargin");
                writeNumber(w, list->getItemsMargin());
            }
            if (list->getGravity() != listDef->getGravity())
                writeString(w, "gravity", nameOf(gravityNames(), list->getGravity()));
        }
        // An inner container of the same size as the view is left out, and lists and page views
        // are skipped as in readScrollKeys.
        if (!list && !dynamic_cast<const PageView*>(widget) && scroll->getInnerContainerSize() != scroll->getContentSize())
            writePair(w, "innerSize", scroll->getInnerContainerSize().width, scroll->getInnerContainerSize().height);
    }
}

// `placed`: the parent (a list or a page view) places and sizes this widget itself.
void writeWidget(Writer& w, const Widget* widget, bool placed, bool sized) {
    // A new widget is made for each one written, so the defaults come from the class itself and
    // need no table here that could fall out of date. The pointer holds it until the object is
    // finished.
    RefPtr<Widget> fresh(createByClass(widget->getDescription()));
    if (!fresh) fresh.reset(Widget::create());
    const Widget* def = fresh.get();
    w.StartObject();
    writeString(w, "class", widget->getDescription());
    writeStringIfSet(w, "name", widget->getName());
    if (widget->getTag() != def->getTag()) {
        w.Key("tag");
        w.Int(widget->getTag());
    }
    if (!placed && widget->getPosition() != def->getPosition())
        writePair(w, "position", widget->getPositionX(), widget->getPositionY());
    if (widget->getAnchorPoint() != def->getAnchorPoint())
        writePair(w, "anchor", widget->getAnchorPoint().x, widget->getAnchorPoint().y);
    // A widget that fits its content gets no size. For one with its own size, the key is needed if
    // a fresh widget would fit its content, even when the numbers agree, because the key also
    // carries the mode. If the fresh widget has a fixed size too, the key is written only when the
    // sizes differ.
    if (!sized && !widget->isIgnoreContentAdaptWithSize() &&
        (def->isIgnoreContentAdaptWithSize() || widget->getContentSize() != def->getContentSize()))
        writePair(w, "size", widget->getContentSize().width, widget->getContentSize().height);
    // The two axes share one key, so a change in either writes both: a scale of 2 on x alone gives
    // [2, 1] where y is 1.
    if (widget->getScaleX() != def->getScaleX() || widget->getScaleY() != def->getScaleY())
        writePair(w, "scale", widget->getScaleX(), widget->getScaleY());
    if (widget->getRotation() != def->getRotation()) {
        w.Key("rotation");
        writeNumber(w, widget->getRotation());
    }
    if (widget->getLocalZOrder() != def->getLocalZOrder()) {
        w.Key("zOrder");
        w.Int(widget->getLocalZOrder());
    }
    if (!widget->isVisible()) writeBool(w, "visible", false);
    if (widget->getOpacity() != def->getOpacity()) {
        w.Key("opacity");
        w.Int(widget->getOpacity());
    }
    if (widget->getColor() != def->getColor()) writeColor3(w, "color", widget->getColor());
    if (widget->isTouchEnabled() != def->isTouchEnabled()) writeBool(w, "touchEnabled", widget->isTouchEnabled());
    if (widget->isSwallowTouches() != def->isSwallowTouches())
        writeBool(w, "swallowTouches", widget->isSwallowTouches());
    if (!widget->isEnabled()) writeBool(w, "enabled", false);
    // For a disabled widget "enabled" is written alone, and its dimmed look is not recorded as a
    // choice of its own.
    if (widget->isEnabled() && !widget->isBright()) writeBool(w, "bright", false);
    writeClassKeys(w, widget, def);

    const bool managing = dynamic_cast<const ListView*>(widget) || dynamic_cast<const PageView*>(widget);
    const bool pages = dynamic_cast<const PageView*>(widget) != nullptr;
    // A scroll view's children are its inner container's.
    const Node* holder = widget;
    if (auto* scroll = dynamic_cast<const ScrollView*>(widget)) holder = scroll->getInnerContainer();
    std::vector<const Widget*> children;
    // Keeps the order of the children, which becomes their order in the file and the order in
    // which the reader adds them again.
    for (const Node* child : holder->getChildren())
        if (auto* cw = dynamic_cast<const Widget*>(child)) children.push_back(cw);
    if (!children.empty()) {
        w.Key("children");
        w.StartArray();
        // Items of lists and page views are written without their position; pages also without
        // their size.
        for (const Widget* child : children) writeWidget(w, child, managing, pages);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

// Created on the first call and kept until the program ends. The object holds no data, so one
// layout leaves nothing behind that could affect the next.
GUIReader* GUIReader::getInstance() {
    static GUIReader instance;
    return &instance;
}

// Checks for the file first, so a wrong name is logged as missing and not as malformed JSON. The
// file name is then passed on as the source name for later messages.
Widget* GUIReader::widgetFromJsonFile(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    if (fileName.empty() || !files->isFileExist(fileName)) {
        log("GUIReader: missing layout \"%s\"", fileName.c_str());
        return nullptr;
    }
    return widgetFromJsonString(files->getStringFromFile(fileName), fileName);
}

// Checks from the outside in: valid JSON, an object at the top, a "root" member, then the tree
// itself. Each step that fails leaves its own reason in `error`, so the log line always has one to
// show.
Widget* GUIReader::widgetFromJsonString(const std::string& json, const std::string& sourceName) {
    // Must live until readWidget has returned, because the readers of all levels refer into it.
    // The widgets are given copies of the texts.
    rapidjson::Document doc;
    parseJson(doc, json.c_str(), json.size());
    std::string error;
    Widget* root = nullptr;
    if (doc.HasParseError()) {
        // The offset counts bytes from the start of the text, not lines or characters.
        error = "not JSON (at byte " + std::to_string(doc.GetErrorOffset()) + ")";
    } else if (!doc.IsObject()) {
        error = "not an object";
    } else {
        auto it = doc.FindMember("root");
        if (it == doc.MemberEnd())
            error = "no root";
        else
            root = readWidget(it->value, "root", 0, &error);
    }
    if (!root) {
        log("GUIReader: malformed layout \"%s\": %s", sourceName.c_str(), error.c_str());
        return nullptr;
    }
    return root;
}

// Needs no instance and does not change the tree. The result ends with a newline, as text files
// usually do.
std::string GUIReader::dumpToJson(const Widget* root) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 2);
    // Keeps pairs and colors on one line, such as [10, 20], instead of one number per line.
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartObject();
    w.Key("version");
    w.Int(1);
    w.Key("root");
    // A null tree still gives valid JSON, with "root": null. Reading that back fails with "root:
    // not an object".
    if (root)
        writeWidget(w, root, false, false);
    else
        w.Null();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace ui
}  // namespace engine
