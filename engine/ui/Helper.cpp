/*
 * Walks a node tree recursively and returns the first widget a predicate accepts; the two public
 * lookups differ in the lambda they hand to seek().
 */
#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
namespace {

template <typename Match>
Widget* seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        if (match(widget)) return widget;
    }
    for (Node* child : node->getChildren())
        if (Widget* found = seek(child, match)) return found;
    return nullptr;
}

}  // namespace

// Names are compared exactly, so case matters.
Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&name](const Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [tag](const Widget* w) { return w->getTag() == tag; });
}

}  // namespace ui
}  // namespace engine
