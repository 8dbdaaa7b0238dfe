#pragma once
// The gift-code layer: a text field for the code (20 characters may be typed; the first 15 are
// sent) and two buttons. The redemption runs on the score service's worker; the layer polls its
// answer and shows the reward's message, so a frame never waits on the network.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "services/PageAnswer.h"

class TextFieldTTFWithCursor;

namespace engine {
class Sprite;
namespace ui {
class Layout;
}
}  // namespace engine

namespace ns_common {

class CBallCashGift : public engine::LayerColor {
public:
    enum { TAG_OK = 0, TAG_CANCEL = 1 };
    static constexpr int kMaxTyped = 20;
    static constexpr int kMaxSent = 15;

    static CBallCashGift* create(int z);
    using engine::LayerColor::init;
    bool init(int z);
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    void HandleItem(int tag);
    // Queues the redemption of the code (cut to kMaxSent): 0, or -1 while one is under way.
    int SpendGift(const std::string& code);
    bool isRedeeming() const { return m_answer != nullptr; }

    TextFieldTTFWithCursor* getTextField() const { return m_textField; }
    engine::ui::Layout* getInputLayout() const { return m_inputLayout; }

private:
    struct Reply {
        int rc = -1;
        std::string text;  // the reward's message
    };
    void showInfo(int type, const std::string& message);

    engine::ui::Layout* m_inputLayout = nullptr;
    TextFieldTTFWithCursor* m_textField = nullptr;
    engine::Sprite* m_bg = nullptr;
    PageAnswerPtr<Reply> m_answer;
};

}  // namespace ns_common
