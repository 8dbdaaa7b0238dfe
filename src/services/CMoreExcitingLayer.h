#pragma once
// The recommended-apps list: the maker's other apps from the app-list service, each with its
// icon, name, size, description and a download button that opens the app's address. The list is
// asked on the score service's worker and built when it arrives, so opening the page never
// waits on the network. Landscape screens get columns placed by fractions of the width.
#include <functional>
#include <memory>

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "netlib/VykAppList.h"
#include "services/CommendAppList.h"
#include "services/PageAnswer.h"

namespace engine {
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class CMoreExcitingLayer : public engine::Layer {
public:
    static CMoreExcitingLayer* create(int unused, std::function<void()> onBack);
    CMoreExcitingLayer();
    ~CMoreExcitingLayer() override;
    using engine::Layer::init;
    virtual bool init(int unused, std::function<void()> onBack);

    virtual engine::ui::Layout* getBgLayout() const { return m_bgLayout; }
    virtual void setBgLayout(engine::ui::Layout* layout) { m_bgLayout = layout; }
    virtual engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    virtual void setScrollView(engine::ui::ScrollView* view) { m_scrollView = view; }
    virtual engine::EventListenerKeyboard* getkeyListener() const { return m_keyListener; }
    virtual void setkeyListener(engine::EventListenerKeyboard* listener) { m_keyListener = listener; }

    int ReadRecommentFromDb(const char* dbPath, const char* table);
    app_info* FindCommendAppBy(app_info* app);
    void ReleaseCommendList();
    virtual void CreateBgLayout();
    void CreateTitle();
    void CreateBackBtn();
    void CreateScrollView();
    void CreateScrollView2();
    void touchEventBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void HandleBack();
    void touchEventDownLoad(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchEventDownLoadLayout(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    const AppInfoList& getAppList() const { return m_appList; }
    bool isLandscape() const { return m_landscape; }

protected:
    // What the block games' copy of the page places differently.
    virtual CommendAppList::Columns listColumns(bool landscape) const;
    virtual const char* sourceFile() const { return __FILE__; }
    bool m_landscape = false;

private:
    void RegisterListenOnKey();
    void UnRegisterListenOnKey();
    void buildList(bool landscape);

    engine::ui::Layout* m_bgLayout = nullptr;
    engine::ui::ScrollView* m_scrollView = nullptr;
    AppInfoList m_appList;
    AppInfoList m_commendList;
    engine::EventListenerKeyboard* m_keyListener = nullptr;
    std::function<void()> m_onBack;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ns_common::PageAnswerPtr<std::shared_ptr<AppInfoList>> m_listAnswer;
};
