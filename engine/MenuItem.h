#pragma once
// Menu items: a node that a menu selects while a touch is on it and activates when the touch is
// released on it. Activating a disabled item does nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Label;
class Sprite;
class SpriteFrame;

using ccMenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    MenuItem();
    bool init() override;
    bool initWithCallback(const ccMenuCallback& callback);

    // Calls the callback with the item when enabled.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setCallback(const ccMenuCallback& callback) { m_callback = callback; }
    // The item's rectangle in its parent's space (as the bounding box).
    Rect rect() const { return getBoundingBox(); }

protected:
    ccMenuCallback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

// An item showing a label (any node with a colour); it grows a little while selected and greys
// out while disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback = nullptr);
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    Node* getLabel() const { return m_label; }
    void setLabel(Node* label);
    // For a Label or LabelAtlas.
    void setString(const std::string& text);
    std::string getString() const;
    void setDisabledColor(const Color3B& color) { m_disabledColor = color; }
    const Color3B& getDisabledColor() const { return m_disabledColor; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string describe() const override;

private:
    Node* m_label = nullptr;  // a child
    Color3B m_colorBackup = Color3B::WHITE;
    Color3B m_disabledColor{126, 126, 126};
    float m_originalScale = 1.f;
};

// An item showing one of three nodes: normal, selected (while the touch is on it) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const ccMenuCallback& callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The picture shown now (the normal one's for a plain node).
    std::string describe() const override;

protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image);

    Node* m_normal = nullptr;         // children
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

// A sprite item made from picture files (a missing picture shows its placeholder).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback = nullptr);
    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    // Re-pictures the item from files (an empty name leaves that picture out).
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);
};

// Cycles through sub-items; activating it first moves to the next one, then calls back.
class MenuItemToggle : public MenuItem {
public:
    // MenuItemToggle::createWithCallback(cb, a, b, nullptr): nulls are skipped.
    template <typename... Rest>
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, MenuItem* first, Rest... rest) {
        return createWithCallback(callback, std::vector<MenuItem*>{first, rest...});
    }
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* create();
    bool initWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return m_subItems; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return m_selectedIndex == kNone ? 0 : m_selectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string describe() const override;

private:
    static const unsigned int kNone = 0xFFFFFFFFu;
    std::vector<MenuItem*> m_subItems;  // retained; the selected one is also the child
    unsigned int m_selectedIndex = kNone;
};

}  // namespace engine
