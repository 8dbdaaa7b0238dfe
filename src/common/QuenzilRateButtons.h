#pragma once
// The rating and like buttons: the Java part says which kind of each the app offers (0 none).
// A button of kind t gets the tag 650 + t (rating) or 660 + t (like) and a touch handler; kind
// 0 hides it.
namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

void PUB_executeComment(engine::ui::Widget* button);
void PUB_executeLike(engine::ui::Widget* button);
