#pragma once
// A pop-up of the puzzle built from a layout file, optionally with a rewarded-video button. Every
// one marks the store's pop-up flag while it is made; closing one clears the flag only when no
// other pop-up of the puzzle is left on the scene. A hint-award pop-up keeps its own award, so a
// second award shown over it takes nothing away from it.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "hexcover/BasePopupQorvex.h"

namespace engine {
class Scene;
namespace ui {
class Widget;
}
}  // namespace engine

class CommonPopupQorvex : public BasePopupQorvex {
public:
    static constexpr int kLeftTag = 4;
    static constexpr int kContinueTag = 5;
    static const char* const kAwardName;  // "getBoxLayer"

    static CommonPopupQorvex* create(const std::string& layoutFile, bool withVideo);
    bool init(const std::string& layoutFile, bool withVideo);

    // The layout widget ("layer_widget") and its panel "Panel_main"; null when the layout did not load.
    engine::ui::Widget* layout() const { return m_layout; }
    engine::ui::Widget* panel() const;
    engine::ui::Widget* child(const char* name) const;

    // The hint-award pop-up for n hints, named "getBoxLayer"; its get button ("Button_left",
    // tag 4) calls onGet when a touch ends on it.
    static CommonPopupQorvex* createHintAward(int hints, bool withVideo,
                                              const engine::ui::Widget::ccWidgetTouchCallback& onGet);
    int award() const { return m_award; }
    // Adds this pop-up's award to the hints owned, once, and clears the awarded-not-collected count.
    void collectAward();

    // Removes the pop-up from its scene and clears the pop-up flag unless another remains.
    void close();
    // The topmost pop-up of the puzzle on the node by that name (any when name is empty).
    static CommonPopupQorvex* topmost(engine::Node* node, const std::string& name = "");
    // Clears the store's pop-up flag when no pop-up of the puzzle is left on the node.
    static void clearFlagUnlessOpen(engine::Node* node);

private:
    engine::ui::Widget* m_layout = nullptr;
    int m_award = 0;
    bool m_collected = false;
};
