#pragma once
// What the widgets share for their pictures and texts:
// - the Sprite that shows a picture: a file through the search paths, or a sprite frame by name.
//   Never null for a non-empty name: a missing file or frame gives the texture cache's
//   placeholder, so a screen whose art is not there yet still loads and can be seen;
// - the font of a text: a name ending in .ttf / .otf is a font file, anything else a system font.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
namespace ui {

Sprite* createWidgetPicture(const std::string& name, Widget::TextureResType type);

bool isFontFile(const std::string& fontName);
Label* createWidgetLabel(const std::string& text, const std::string& fontName, float fontSize);
void setLabelFont(Label* label, const std::string& fontName, float fontSize);

}  // namespace ui
}  // namespace engine
