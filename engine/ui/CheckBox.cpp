/*
 * Draws a tick box from five picture slots, of which at most one background and one cross are
 * visible at a time. The load methods go through loadSlot, which swaps the sprite and records its
 * file. A completed tap arrives in releaseUpEvent, which flips m_selected and then calls the
 * listener. Taps, setSelected, size changes and press state changes all lead to updateShown, which
 * works out the visible pair afresh from the selection and Widget's flags.
 */
#include "engine/ui/CheckBox.h"

#include "engine/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

CheckBox::CheckBox() = default;

CheckBox* CheckBox::create() { return createInstance<CheckBox>(); }

// The other three slots get empty names, so updateShown falls back to these two pictures in the
// pressed and disabled states.
CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return create(backGround, "", cross, "", "", texType);
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    CheckBox* box = create();
    if (box) box->loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return box;
}

// Loads no pictures: the slots stay null until a load call fills them, and the methods here cope
// with null slots.
bool CheckBox::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

// The slot is overwritten even when no picture was made, so it does not keep pointing at the
// removed sprite.
void CheckBox::loadSlot(Slot slot, const std::string& file, TextureResType texType) {
    if (m_pictures[slot]) removeProtectedChild(m_pictures[slot]);
    m_pictures[slot] = createWidgetPicture(file, texType);
    // The crosses lie over the backgrounds.
    if (m_pictures[slot]) addProtectedChild(m_pictures[slot], slot == kCross || slot == kCrossDisabled ? 1 : 0);
    m_files[slot] = file;
    // One type is kept for the whole box, so after mixed loads it is that of the last slot loaded.
    m_type = texType;
    // Only the plain background passes its size on to the box; the other slots are just fitted to
    // the current size.
    if (slot == kBack)
        updateContentSizeWithRendererSize(getVirtualRendererSize());
    else
        onSizeChanged();
}

void CheckBox::loadTextureBackGround(const std::string& file, TextureResType t) { loadSlot(kBack, file, t); }
void CheckBox::loadTextureBackGroundSelected(const std::string& file, TextureResType t) {
    loadSlot(kBackSelected, file, t);
}
void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType t) { loadSlot(kCross, file, t); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& file, TextureResType t) {
    loadSlot(kBackDisabled, file, t);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType t) {
    loadSlot(kCrossDisabled, file, t);
}

void CheckBox::setSelected(bool selected) {
    m_selected = selected;
    updateShown();
}

void CheckBox::releaseUpEvent() {
    // A callback may drop the last outside reference to the box; this one keeps it alive until the
    // method ends.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    // The flip starts from the value left by the touch callback: if that called setSelected(true),
    // the box ends unselected and the listener hears UNSELECTED.
    setSelected(!m_selected);
    if (m_checkCallback) m_checkCallback(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
}

Size CheckBox::getVirtualRendererSize() const {
    return m_pictures[kBack] ? m_pictures[kBack]->getContentSize() : Size::ZERO;
}

Node* CheckBox::getVirtualRenderer() { return m_pictures[kBack]; }

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    updateShown();
}

void CheckBox::updateShown() {
    // Either flag being off counts as disabled, and disabled takes precedence over highlighted.
    const bool disabled = !m_bright || !m_enabled;
    Sprite* back = m_pictures[kBack];
    // A disabled box without a disabled background shows the plain one, even while highlighted.
    if (disabled && m_pictures[kBackDisabled]) back = m_pictures[kBackDisabled];
    else if (!disabled && m_highlighted && m_pictures[kBackSelected]) back = m_pictures[kBackSelected];
    Sprite* cross = nullptr;
    // A selected, disabled box with only the plain pictures loaded still shows its normal cross.
    if (m_selected) cross = (disabled && m_pictures[kCrossDisabled]) ? m_pictures[kCrossDisabled] : m_pictures[kCross];
    for (int i = 0; i < kSlotCount; ++i) {
        Sprite* picture = m_pictures[i];
        if (!picture) continue;
        // An unselected box has a null cross, which matches no picture here because empty slots
        // were skipped above.
        picture->setVisible(picture == back || picture == cross);
        fitRenderer(picture, picture->getContentSize());
    }
}

std::string CheckBox::describe() const {
    // The keys are indexed by Slot, so their order must follow that enum.
    static const char* const kKeys[kSlotCount] = {"background", "backgroundSelected", "cross",
                                                  "backgroundDisabled", "crossDisabled"};
    std::string out;
    for (int i = 0; i < kSlotCount; ++i)
        if (!m_files[i].empty()) describeField(out, kKeys[i], m_files[i]);
    // The separator is added only after a field, so a box without files starts directly with its
    // selected or unselected word.
    out += out.empty() ? "" : " ";
    out += m_selected ? "selected" : "unselected";
    std::string base = Widget::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
