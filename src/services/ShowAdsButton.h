#pragma once
// The show-ads picture button of an ad slot and the small helpers the screens call beside it.
// Main thread only.
#include "engine/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

namespace ns_common {

// A picture button for the current entry of ad slot 1 added to parent, or null: other slots
// have no button, and neither has a slot without a usable list.
engine::ui::Widget* ComShosAdsBtnCreate(engine::Node* parent, const engine::Vec2& position, int zOrder, int slot);
// The four show-ads buttons of the end boards: slots 15 to 18 at an eighth, three, five and seven
// eighths of the visible width, at height y.
void ComShosAdsBtnsInRow(engine::Node* parent, float y, int zOrder);
// Opens the entry, moves the slot on, and shows the next entry or removes the button.
void ComShosAdsBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
// Opens the privacy-policy page in the in-app web page.
void PrivacyPolicyCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
// Kept for the screens that call them; they add nothing.
engine::ui::Widget* ComMoreGameBtnCreate(engine::Node* parent, const engine::Vec2& position, int zOrder);
void ComCreatePrivacyPolicy(engine::Node* parent, const char* text, const engine::Vec2& position, int zOrder);
// Remembers that it ran; nothing else.
void CheckNeedUpdate(engine::Node* node, int value);
bool HasCheckedNeedUpdate();

}  // namespace ns_common
