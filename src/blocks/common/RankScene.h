#pragma once
// The block games' leaderboard: over drifting stars, the player's nickname, rank and score on the
// running mode's board and the positions the score service returns, the player's own row
// highlighted; while no nickname is stored a rename button opens a dialog to send one.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "services/CNetOper.h"

namespace engine {
class Label;
class Scene;
class Sprite;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace engine
class CTextFieldMyTTF;

class RankScene : public engine::Layer {
public:
    // A new scene holding a new leaderboard; the caller pushes it.
    static engine::Scene* createScene();
    bool init() override;

    // Request states of the position question.
    enum { REQUEST_SENT = 0, REQUEST_DEFERRED = -1, REQUEST_DONE = -100 };
    // Nickname field limit in bytes.
    static constexpr int NAME_LIMIT = 24;

    virtual void backCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void showIosRankCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void modifyCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void sureCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void cancelCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void pushAttachWithIME(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void popAttachWithIME(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    int getRequestState() const { return m_requestState; }
    engine::Label* getNameLabel() const { return m_nameLabel; }
    engine::Label* getRankLabel() const { return m_rankLabel; }
    engine::Label* getScoreLabel() const { return m_scoreLabel; }
    engine::ui::Button* getModifyButton() const { return m_modifyButton; }
    CTextFieldMyTTF* getNameField() const { return m_nameField; }
    engine::Node* getRenameLayer() const { return m_renameLayer; }
    // Row nodes are named "rank_row_<index>".
    static std::string rowName(int index);

    RankScene() = default;

private:
    void initUI();
    void RecvResult();
    void getItem(int index, const _cmd_res_my_position& entry);
    void pushAttachWithIMEAction();
    void popAttachWithIMEAction(bool close);
    void customUpdate(float dt);

    engine::Label* m_nameLabel = nullptr;
    engine::Label* m_scoreLabel = nullptr;
    engine::Label* m_rankLabel = nullptr;
    engine::Label* m_ownRowName = nullptr;
    engine::ui::Button* m_modifyButton = nullptr;
    engine::ui::Button* m_sureButton = nullptr;
    engine::ui::Button* m_cancelButton = nullptr;
    CTextFieldMyTTF* m_nameField = nullptr;
    engine::Sprite* m_dialog = nullptr;
    engine::Node* m_renameLayer = nullptr;
    engine::Label* m_waiting = nullptr;
    int m_requestState = REQUEST_DONE;
    int32_t m_playerId = 0;
};
