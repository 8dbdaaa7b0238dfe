#pragma once
// Text measuring and drawing with pango, shared by labels, placeholders and the UI's texts.
// Sizes are in points (one point one pixel at the design resolution). Every font list ends with
// the CJK font, so Chinese and Japanese texts show whatever font was asked for.
#include <string>

#include "engine/Types.h"

typedef struct _cairo cairo_t;

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    // A system font name ("Arial", "" for the default), or a font file (.ttf / .otf) found
    // through the search paths; a missing file falls back to the system font (logged once).
    std::string fontName;
    float fontSize = 12.f;
    // 0 for a side that follows the text; a width wraps the text at it.
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

class TextLayout {
public:
    // The box a label of this text takes: the dimensions, with a free side from the text.
    static Size measure(const std::string& text, const TextStyle& style);
    // The text's own extent (without the dimensions' box).
    static Size measureText(const std::string& text, const TextStyle& style);
    // Draws into the box (0, 0, box) of the current cairo user space, whose y grows downwards.
    static void draw(cairo_t* cr, const std::string& text, const TextStyle& style, const Size& box,
                     const Color4F& color);
    // The pango family list used for a font name (for tests and logs).
    static std::string familiesFor(const std::string& fontName);
};

}  // namespace engine
