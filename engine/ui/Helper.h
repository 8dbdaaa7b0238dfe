#pragma once
// Finding widgets of a loaded layout: depth-first, the root included, in drawing order, through
// every kind of node (panels, scroll views' inner containers, pages, plain nodes in between).
#include <string>

namespace engine {
class Node;
namespace ui {

class Widget;

class Helper {
public:
    // The first widget with the name / tag; null when none (or when root is null).
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace ui
}  // namespace engine
