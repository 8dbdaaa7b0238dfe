#pragma once
// A complete leaderboard page over the score service: the rows round the player's position in one
// ranking (rank, name, score), the player's own row in a panel, and a rename dialog. Nothing in
// the app opens it; it is registered for the desktop host as "ComRankScene".
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "engine/ui/Widget.h"
#include "services/CNetOper.h"

class CBaseScene;
class TextFieldTTFWithCursor;

namespace engine {
class Label;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

class ComRankScene : public engine::Layer {
public:
    static const int kLayerTag = 998;
    static const int kSceneTag = 999;

    // The scene (made once; later calls return the same one) holding the layer.
    static engine::Scene* createScene(const std::string& key, int category, int hurdle,
                                      const engine::Color3B& modifyNameScoreColor, const engine::Color3B& cursorColor);
    // The layer of the scene, or null.
    static ComRankScene* getInstance();
    static CBaseScene* m_comRankScene;

    static ComRankScene* create(const std::string& key, int category, int hurdle,
                                const engine::Color3B& modifyNameScoreColor, const engine::Color3B& cursorColor);
    ComRankScene();
    ~ComRankScene() override;
    bool init(const std::string& key, int category, int hurdle, const engine::Color3B& modifyNameScoreColor,
              const engine::Color3B& cursorColor);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    virtual bool initUI();
    virtual void rankBackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void rankModifyNameCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void sureModifyNameCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void cancelModifyNameCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void pushAttachWithIME(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void popAttachWithIME(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    virtual std::string getRankKey() const { return m_rankKey; }
    virtual void setRankKey(const std::string& key) { m_rankKey = key; }
    virtual int getRankCaterogy() const { return m_rankCategory; }
    virtual void setRankCaterogy(int category) { m_rankCategory = category; }
    virtual int getRankHurdle() const { return m_rankHurdle; }
    virtual void setRankHurdle(int hurdle) { m_rankHurdle = hurdle; }
    virtual int getItemSpacing() const { return m_itemSpacing; }
    virtual void setItemSpacing(int spacing) { m_itemSpacing = spacing; }
    virtual engine::Color3B getUserRankColor() const { return m_userRankColor; }
    virtual void setUserRankColor(const engine::Color3B& c) { m_userRankColor = c; }
    virtual engine::Color3B getUserNameColor() const { return m_userNameColor; }
    virtual void setUserNameColor(const engine::Color3B& c) { m_userNameColor = c; }
    virtual engine::Color3B getUserScoreColor() const { return m_userScoreColor; }
    virtual void setUserScoreColor(const engine::Color3B& c) { m_userScoreColor = c; }
    virtual engine::Color3B getMyRankColor() const { return m_myRankColor; }
    virtual void setMyRankColor(const engine::Color3B& c) { m_myRankColor = c; }
    virtual engine::Color3B getMyNameColor() const { return m_myNameColor; }
    virtual void setMyNameColor(const engine::Color3B& c) { m_myNameColor = c; }
    virtual engine::Color3B getMyScoreColor() const { return m_myScoreColor; }
    virtual void setMyScoreColor(const engine::Color3B& c) { m_myScoreColor = c; }
    virtual engine::Color3B getModifyNameScoreColor() const { return m_modifyNameScoreColor; }
    virtual void setModifyNameScoreColor(const engine::Color3B& c) { m_modifyNameScoreColor = c; }
    virtual engine::Color3B getCursorColor() const { return m_cursorColor; }
    virtual void setCursorColor(const engine::Color3B& c) { m_cursorColor = c; }

    void setUserItemColor(const engine::Color3B& c);
    void setMyItemColor(const engine::Color3B& c);
    void showIosRankCallBack() {}

    void showTotalRank();
    void RecvResult();
    // One item per listed row (a row whose rank is not above 0 gives none); null for none.
    engine::Node* getItem(int index, const _cmd_res_my_position& row);

    bool isLoading() const { return m_loading; }
    // The list did not come within the score client's time-out: the failure text shows instead
    // of the loading text (rows that still come are listed).
    bool hasFailed() const { return m_failed; }
    int getRequestResult() const { return m_requestResult; }
    engine::ui::Layout* getListPanel() const { return m_listPanel; }
    TextFieldTTFWithCursor* getTextField() const { return m_textField; }

    // The tag of the loading (or failure) text.
    static constexpr int kLoadingTag = 100;
    // Names of an item's children.
    static const char* const kItemRank;
    static const char* const kItemName;
    static const char* const kItemScore;

private:
    void closeDialog(bool hideAfter);
    void watchStoredName(float dt);

    std::string m_rankKey;
    int m_rankCategory = 0;
    int m_rankHurdle = 0;
    int m_itemSpacing = 20;
    engine::Color3B m_userRankColor{0, 0, 0};
    engine::Color3B m_userNameColor{0, 0, 0};
    engine::Color3B m_userScoreColor{0, 0, 0};
    engine::Color3B m_myRankColor{0, 0, 0};
    engine::Color3B m_myNameColor{0, 0, 0};
    engine::Color3B m_myScoreColor{0, 0, 0};
    engine::Color3B m_modifyNameScoreColor{0, 0, 0};
    engine::Color3B m_cursorColor{0, 0, 0};

    bool m_keyboardShown = false;
    int m_requestResult = -100;
    bool m_loading = false;
    bool m_failed = false;
    float m_loadingSeconds = 0;
    float m_timeoutSeconds = 0;
    int m_myUserId = 0;
    engine::Size m_visible;
    bool m_myBackgroundMissing = false;

    engine::ui::Widget* m_root = nullptr;
    engine::ui::Layout* m_strPanel = nullptr;
    engine::ui::Layout* m_listPanel = nullptr;
    engine::ui::Layout* m_modifyNamePanel = nullptr;
    engine::ui::Widget* m_modifyDialog = nullptr;
    engine::ui::Widget* m_btnModifyName = nullptr;
    engine::ui::Text* m_labMyName = nullptr;
    engine::ui::Text* m_labMyRank = nullptr;
    engine::ui::Text* m_labMyScore = nullptr;
    TextFieldTTFWithCursor* m_textField = nullptr;
    engine::Label* m_myRowName = nullptr;
};
