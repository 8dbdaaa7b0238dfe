#pragma once
// The blinking cursor shared by the app's text fields: a picture that sits just right of the
// typed text (the text is centred on the field) and fades out and in, half a second each.
#include <string>

namespace engine {
class Sprite;
class TextFieldTTF;
}  // namespace engine

// Adds the cursor picture to the field and starts its blinking.
engine::Sprite* addTextFieldCursor(engine::TextFieldTTF* field, const std::string& picture);
// Moves the cursor to the right end of the field's text.
void placeTextFieldCursor(engine::TextFieldTTF* field, engine::Sprite* cursor);
