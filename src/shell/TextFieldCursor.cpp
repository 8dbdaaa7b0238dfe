/*
 * Hangs a blinking picture on a text field as its child and puts it at the end of the text. The
 * position is worked out only when placeTextFieldCursor is called, so it has to be called after
 * each change of text.
 */
#include "shell/TextFieldCursor.h"

#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/TextFieldTTF.h"
#include "engine/TextLayout.h"

engine::Sprite* addTextFieldCursor(engine::TextFieldTTF* field, const std::string& picture) {
    if (!field) return nullptr;
    engine::Sprite* cursor = engine::Sprite::create(picture);
    if (!cursor) return nullptr;
    cursor->setName("cursor");
    cursor->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f), nullptr)));
    field->addChild(cursor);
    placeTextFieldCursor(field, cursor);
    return cursor;
}

void placeTextFieldCursor(engine::TextFieldTTF* field, engine::Sprite* cursor) {
    if (!field || !cursor) return;
    // In the field's own space: its anchor is where the field stands in its parent.
    const float textWidth = engine::TextLayout::measureText(field->getString(), field->getTextStyle()).width;
    // Centred text reaches half its width to each side of the anchor: for a text 100 wide the
    // cursor stands at 50 + 2 = 52 right of it.
    cursor->setPosition(field->getAnchorPointInPoints() + engine::Vec2(textWidth / 2 + 2, 0));
}
