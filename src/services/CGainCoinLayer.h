#pragma once
// The task column of the earn-coins page. Its two requests (the rename and the referrer) run on
// the score service's worker, so a frame never waits on the network; the gold is paid on the main
// thread when the server has said yes, and the layer polls the answer to mark the task done.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "services/PageAnswer.h"

namespace engine {
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace engine

namespace ns_common {

struct IconPathAndTag {
    const char* path;
    int tag;
};

class CGainCoinLayer : public engine::Layer {
public:
    enum { TAG_SHARE = 0, TAG_LUCK_DRAW = 1, TAG_PRAISE = 2, TAG_VIDEO = 3, TAG_NAME = 4, TAG_COMMEND = 5 };
    static constexpr int kRenameGold = 100;
    static constexpr int kReferrerGold = 150;

    static CGainCoinLayer* create(const char* background);
    using engine::Layer::init;
    bool init(const char* background);
    void onExit() override;
    void update(float dt) override;

    virtual engine::ui::Layout* getLayoutBg() const { return m_layoutBg; }
    virtual void setLayoutBg(engine::ui::Layout* layout) { m_layoutBg = layout; }

    void CtrlBtn(engine::ui::Button* button);
    void AddFinishSprite(engine::ui::Button* button);
    void HandleGroupBtn(int tag);
    void ModifyNameCb(const std::string& name, const std::string& box);
    void FixReferrerCb(const std::string& id, const std::string& box);

    // A referrer id is sent only when it is made of the digits 0 to 9.
    static bool IsReferrerId(const std::string& id);
    // The task button of the tag, null when it is not shown.
    engine::ui::Button* taskButton(int tag) const;
    bool isDone(int tag) const;

private:
    struct Reply {
        int rc = -1;
        int code = -1;
    };
    void openInputBox(const char* key, void (CGainCoinLayer::*callback)(const std::string&, const std::string&));
    void setDone(int tag);

    std::string m_background;
    engine::ui::Layout* m_layoutBg = nullptr;
    PageAnswerPtr<Reply> m_renameAnswer;
    PageAnswerPtr<Reply> m_referrerAnswer;
};

}  // namespace ns_common
