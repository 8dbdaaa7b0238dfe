/*
 * Turns a picture name into a Sprite and a font name into a Label, choosing by the kind of name
 * given. Creating a label and changing its font go through the same extension test, so a name
 * means the same kind of font both times.
 */
#include "engine/ui/WidgetPicture.h"

#include <algorithm>
#include <cctype>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace engine {
namespace ui {

Sprite* createWidgetPicture(const std::string& name, Widget::TextureResType type) {
    if (name.empty()) return nullptr;
    Sprite* sprite = nullptr;
    // A PLIST name the frame cache does not hold is then tried as a file.
    if (type == Widget::TextureResType::PLIST && SpriteFrameCache::getInstance()->hasSpriteFrame(name))
        sprite = Sprite::createWithSpriteFrameName(name);
    // A file, or the placeholder of a missing file or frame.
    if (!sprite) sprite = Sprite::create(name);
    return sprite;
}

bool isFontFile(const std::string& fontName) {
    // With fewer than four characters size() - 4 would wrap round and substr would throw. "a.TTF"
    // gives ".TTF", lowered to ".ttf".
    if (fontName.size() < 4) return false;
    std::string ext = fontName.substr(fontName.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf";
}

Label* createWidgetLabel(const std::string& text, const std::string& fontName, float fontSize) {
    if (isFontFile(fontName)) return Label::createWithTTF(text, fontName, fontSize);
    return Label::createWithSystemFont(text, fontName, fontSize);
}

void setLabelFont(Label* label, const std::string& fontName, float fontSize) {
    if (!label) return;
    if (isFontFile(fontName)) {
        label->setTTFConfig(TTFConfig(fontName, fontSize));
    } else {
        label->setSystemFontName(fontName);
        label->setSystemFontSize(fontSize);
    }
}

}  // namespace ui
}  // namespace engine
