#pragma once
// A tick box: a background picture (with optional pressed and disabled forms) and a cross
// (tick) picture shown while selected (with an optional disabled form). Touch is on by default;
// a tap (a touch that ends on the box) flips the state and tells the listener SELECTED or
// UNSELECTED, after the touch callback has heard ENDED. setSelected in code tells nobody.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
namespace ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    CheckBox();
    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    const std::string& getBackGroundFile() const { return m_files[kBack]; }
    const std::string& getBackGroundSelectedFile() const { return m_files[kBackSelected]; }
    const std::string& getFrontCrossFile() const { return m_files[kCross]; }
    const std::string& getBackGroundDisabledFile() const { return m_files[kBackDisabled]; }
    const std::string& getFrontCrossDisabledFile() const { return m_files[kCrossDisabled]; }
    TextureResType getResType() const { return m_type; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setSelectedState(bool selected) { setSelected(selected); }
    bool getSelectedState() const { return m_selected; }
    void addEventListener(const ccCheckBoxCallback& callback) { m_checkCallback = callback; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "CheckBox"; }
    std::string describe() const override;

protected:
    enum Slot { kBack, kBackSelected, kCross, kBackDisabled, kCrossDisabled, kSlotCount };

    void loadSlot(Slot slot, const std::string& file, TextureResType texType);
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override { updateShown(); }
    void onPressStateChangedToPressed() override { updateShown(); }
    void onPressStateChangedToDisabled() override { updateShown(); }
    void updateShown();

    Sprite* m_pictures[kSlotCount] = {};  // renderers, or null
    std::string m_files[kSlotCount];
    TextureResType m_type = TextureResType::LOCAL;
    bool m_selected = false;
    ccCheckBoxCallback m_checkCallback;
};

}  // namespace ui
}  // namespace engine
