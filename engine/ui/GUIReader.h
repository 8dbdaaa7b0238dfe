#pragma once
// The JSON layout reader: builds a widget tree from a layout file of our own format (described
// in LAYOUT_FORMAT.md beside this file), and writes a tree back in that format.
//
// A layout file is found through the search paths. A missing file, text that is not JSON, or a
// file that breaks the format (a wrong type or range, an unknown class, no root) gives null and
// one log line naming the file and the fault:
//   GUIReader: missing layout "a.json"
//   GUIReader: malformed layout "a.json": root.children[1].tag: not an integer
// Unknown keys are ignored. A missing picture still loads: it shows the texture cache's
// placeholder.
#include <string>

namespace engine {
namespace ui {

class Widget;

class GUIReader {
public:
    static GUIReader* getInstance();

    // The root widget, autoreleased; null on failure (see above).
    Widget* widgetFromJsonFile(const std::string& fileName);
    // The same from text; `sourceName` names it in the log line.
    Widget* widgetFromJsonString(const std::string& json, const std::string& sourceName);

    // The layout file of a tree: for each widget the keys whose values differ from a fresh
    // widget of its class, so that reading a file and writing it back gives the file again
    // (compared as JSON). Children that are not widgets are left out.
    static std::string dumpToJson(const Widget* root);

private:
    GUIReader() = default;
};

}  // namespace ui
}  // namespace engine
