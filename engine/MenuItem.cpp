/*
 * Implements the clickable nodes a menu drives through selected(), unselected() and activate().
 * The base item holds the callback and the enabled and selected flags; the derived items turn
 * those flags into a look by scaling and recolouring a label, switching between images, or passing
 * them on to sub-items. On a release the menu calls unselected() and then activate(), so the
 * highlight is gone before the callback runs. The touch area is the item's content size, which is
 * why changes to the label, normal image or shown sub-item also copy a size.
 */
#include "engine/MenuItem.h"

#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

namespace {

// Shared factory step: allocates without throwing, runs the given init, and returns an
// autoreleased object. If init answers false the object is deleted and the caller gets null, so a
// half-initialised item never escapes.
template <typename T, typename Init>
T* make(Init init) {
    T* item = new (std::nothrow) T();
    if (item && init(item)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

// The drawn content of an image: the picture's name for a sprite, the class otherwise.
std::string imageName(const Node* node) {
    if (!node) return "none";
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->getPictureName();
    return node->getClassName();
}

}  // namespace

// ---------------------------------------------------------------- MenuItem

MenuItem::MenuItem() {
    // The menu's align methods compute centre points, so items must be anchored in the middle; a
    // label item also grows around its centre this way.
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
}

MenuItem* MenuItem::create() { return createInstance<MenuItem>(); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    return make<MenuItem>([&](MenuItem* i) { return i->initWithCallback(callback); });
}

bool MenuItem::init() { return initWithCallback(nullptr); }

// A null callback is allowed: activate() then simply returns. The derived inits call this first,
// since it resets the flags their visuals depend on.
bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    m_callback = callback;
    m_enabled = true;
    m_selected = false;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    m_callback(this);
}

// ---------------------------------------------------------------- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    return make<MenuItemLabel>([&](MenuItemLabel* i) { return i->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    m_originalScale = 1.f;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == m_label) return;
    if (m_label) removeChild(m_label, true);
    m_label = label;
    if (label) {
        // A zero anchor at position zero puts the label's corner on the item's origin, so the
        // label covers exactly the content rectangle that the menu tests touches against.
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(Vec2::ZERO);
        addChild(label);
        m_colorBackup = label->getColor();
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(m_label)) l->setString(text);
    else if (auto* a = dynamic_cast<LabelAtlas*>(m_label)) a->setString(text);
    // New text changes the label's size, and without this copy the touch area would stay that of
    // the old text.
    if (m_label) setContentSize(m_label->getContentSize());
}

std::string MenuItemLabel::getString() const {
    if (auto* l = dynamic_cast<Label*>(m_label)) return l->getString();
    if (auto* a = dynamic_cast<LabelAtlas*>(m_label)) return a->getString();
    return std::string();
}

void MenuItemLabel::activate() {
    if (!m_enabled) return;
    // Drops any enlargement before the callback runs, which matters when activate() is called
    // directly and not after unselected().
    setScale(m_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!m_enabled) return;
    MenuItem::selected();
    // The current scale is saved so that an item scaled by its owner returns to that value: 0.5
    // grows to 0.6 and goes back to 0.5. Pair each call with unselected(), because a second
    // selected() in between would save 0.6 as the scale to restore.
    m_originalScale = getScale();
    setScale(m_originalScale * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!m_enabled) return;
    MenuItem::unselected();
    setScale(m_originalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts only on a real change. Otherwise a second setEnabled(false) would back up the disabled
    // colour over the real one, and enabling would never bring the label's own colour back. The
    // test reads the old m_enabled, so the base call must stay last.
    if (m_enabled != enabled && m_label) {
        if (!enabled) {
            m_colorBackup = m_label->getColor();
            m_label->setColor(m_disabledColor);
        } else {
            m_label->setColor(m_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

std::string MenuItemLabel::describe() const {
    std::string out = "label=\"" + getString() + "\"";
    if (!m_enabled) out += " disabled";
    return out;
}

// ---------------------------------------------------------------- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    return make<MenuItemSprite>(
        [&](MenuItemSprite* i) { return i->initWithNormalSprite(normal, selected, disabled, callback); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Takes the slot by reference so that one routine serves all three images. Passing the node
// already in the slot returns early, which avoids removing and re-adding the same child; passing
// null just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        addChild(image);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // The normal image alone sets the item's size, so the touch area does not change when another
    // image is shown.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

// Picks one image and hides the others by comparing pointers. Being disabled outranks being
// selected, and a state without its own image falls back to the normal one: a disabled item with
// no disabled image shows m_normal even while m_selected is true.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    if (!m_enabled && m_disabled) shown = m_disabled;
    else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // The base call comes first because updateImagesVisibility() reads the new m_enabled.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

std::string MenuItemSprite::describe() const {
    // Repeats the choice made in updateImagesVisibility(); the two must be changed together or the
    // description will name an image that is not on screen.
    const Node* shown = m_normal;
    if (!m_enabled && m_disabled) shown = m_disabled;
    else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    std::string out = "image=" + imageName(shown);
    if (m_selected) out += " selected";
    if (!m_enabled) out += " disabled";
    return out;
}

// ---------------------------------------------------------------- MenuItemImage

MenuItemImage* MenuItemImage::create() { return createInstance<MenuItemImage>(); }

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback) {
    return make<MenuItemImage>([&](MenuItemImage* i) {
        return i->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    });
}

// Empty names give three null images, so a default-created item starts blank and can be filled
// later through the setters.
bool MenuItemImage::init() { return initWithNormalImage("", "", "", nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback) {
    // An empty name leaves its slot null, which lets updateImagesVisibility() fall back to the
    // normal image; a sprite made here would count as a real image.
    Node* normal = normalImage.empty() ? nullptr : Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setNormalImageFile(const std::string& file) {
    setNormalImage(file.empty() ? nullptr : Sprite::create(file));
}
void MenuItemImage::setSelectedImageFile(const std::string& file) {
    setSelectedImage(file.empty() ? nullptr : Sprite::create(file));
}
void MenuItemImage::setDisabledImageFile(const std::string& file) {
    setDisabledImage(file.empty() ? nullptr : Sprite::create(file));
}

// ---------------------------------------------------------------- MenuItemToggle

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback,
                                                   const std::vector<MenuItem*>& items) {
    return make<MenuItemToggle>([&](MenuItemToggle* i) { return i->initWithCallback(callback, items); });
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return createWithCallback(nullptr, std::vector<MenuItem*>{item});
}

MenuItemToggle* MenuItemToggle::create() { return createWithCallback(nullptr, std::vector<MenuItem*>{}); }

// Balances the retain() in addSubItem(). The shown item also has its parent's reference, which the
// node's own teardown handles.
MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : m_subItems) item->release();
}

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    // Must be set before the loop: addSubItem() looks for kNone to decide that the first non-null
    // item becomes the shown one.
    m_selectedIndex = kNone;
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Sub-items that are not shown have no parent to keep them alive, so the toggle holds its own
    // reference to each one in the list.
    item->retain();
    m_subItems.push_back(item);
    if (m_selectedIndex == kNone) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= m_subItems.size() || index == m_selectedIndex) return;
    // kNone is larger than any real list size, so nothing is removed on the first selection.
    // Passing false for cleanup detaches the old item without tearing it down, as it may be shown
    // again.
    if (m_selectedIndex < m_subItems.size()) removeChild(m_subItems[m_selectedIndex], false);
    m_selectedIndex = index;
    MenuItem* item = m_subItems[index];
    addChild(item);
    Size s = item->getContentSize();
    // The menu tests touches against the toggle and not its sub-items, so the toggle takes on the
    // size of the one shown. A 100 by 40 item is then placed at (50, 20), which centres it given
    // its middle anchor.
    setContentSize(s);
    item->setPosition(Vec2(s.width / 2, s.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_selectedIndex < m_subItems.size() ? m_subItems[m_selectedIndex] : nullptr;
}

void MenuItemToggle::activate() {
    if (!m_enabled) return;
    // Wraps round at the end: with three items the index goes 0, 1, 2, 0. With a single item the
    // index stays the same and setSelectedIndex() returns early. Moving on before the base call
    // means the callback reads the new index, and it is the toggle's callback that runs, not the
    // sub-item's.
    if (!m_subItems.empty()) setSelectedIndex(unsigned((m_selectedIndex + 1) % m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Only the shown sub-item is told, so its own highlight appears inside the toggle.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Goes to the hidden sub-items too, so that one shown later already has the right state.
    for (MenuItem* item : m_subItems) item->setEnabled(enabled);
}

std::string MenuItemToggle::describe() const {
    // With no sub-items this reads "index=0/0", because getSelectedIndex() reports kNone as 0.
    return "index=" + std::to_string(getSelectedIndex()) + "/" + std::to_string(m_subItems.size());
}

}  // namespace engine
