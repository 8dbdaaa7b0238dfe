#pragma once
// The help-page viewer: a row of full-screen pictures in a page view that the player turns by
// swiping or tapping, over a row of page dots with the current page's dot highlighted. Tapping
// the last page hides the viewer and calls the close callback; the caller removes it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/PageView.h"

namespace engine {
class DrawNode;
namespace ui {
class Layout;
}
}  // namespace engine

// The node name under which the screens add the viewer, so that the back key can close it.
extern const char* g_pGuideNameFly;  // "GuideUiLayer"

class CGuideUI : public engine::Layer {
public:
    // The pages are dir + "/" + n + "." + ext for n = 1, 2, ... while the file exists, at most
    // 100. The close picture is dir + "/" + closePicture, or dir + "/CloseNormal." + ext.
    static CGuideUI* create(const std::string& dir, std::function<void()> onClose, const std::string& closePicture,
                            const std::string& ext);
    // One page per picture, tagged from 0; the close picture is closePicture or "CloseNormal.png".
    static CGuideUI* create(const std::vector<std::string>& pictures, std::function<void()> onClose,
                            const std::string& closePicture);

    CGuideUI();
    using engine::Layer::init;
    bool init(const std::string& dir, std::function<void()> onClose, const std::string& closePicture,
              const std::string& ext);
    bool init(const std::vector<std::string>& pictures, std::function<void()> onClose,
              const std::string& closePicture);

    virtual engine::ui::Layout* getBackground() const { return m_background; }
    virtual void setBackground(engine::ui::Layout* background) { m_background = background; }
    virtual engine::ui::PageView* getPageView() const { return m_pageView; }
    virtual void setPageView(engine::ui::PageView* pageView) { m_pageView = pageView; }

    void touchEventPageview(engine::Ref* sender, engine::ui::PageView::EventType event);
    void touchEventLayout(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The close button of AddMenuForPage: the close callback, then the viewer goes.
    void MenuItemCallBack(engine::Ref* sender);
    // A close button (the close picture) at (W / 2, H / 4) on page `index`.
    void AddMenuForPage(int index);

    int getPageCount() const { return m_pageCount; }
    const std::string& getClosePicture() const { return m_closePicture; }
    // Where each page's dot stands, by page index.
    const std::map<int, engine::Vec2>& getDotPositions() const { return m_dotPositions; }
    // The highlight dot over the current page's dot; null without pages.
    engine::DrawNode* getHighlight() const { return m_highlight; }

    // The most pages a folder gives.
    static const int kMaxPages = 100;

private:
    void createPageView();
    void addPage(const std::string& picture, int tag);
    void createDots();
    void highlightCurrentDot();

    std::function<void()> m_onClose;
    std::string m_closePicture;
    engine::DrawNode* m_highlight = nullptr;  // a child, or null
    std::map<int, engine::Vec2> m_dotPositions;
    int m_pageCount = 0;
    engine::ui::PageView* m_pageView = nullptr;    // a child
    engine::ui::Layout* m_background = nullptr;    // not owned
};
