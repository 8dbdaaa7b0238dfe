#pragma once
// The share-for-coins page: the player's id, share count and unclaimed coins; five share
// buttons whose successful shares earn unclaimed coins once per platform and day; coins for the
// players who named this one as their referrer; and the gain button that turns the unclaimed
// coins into gold. Claiming pays each coin once: the unclaimed coins go to 0 and the referrers
// paid for are remembered ("ShareRefereePaid"), so a reopened page has nothing to pay again.
#include <cstdint>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "services/PageAnswer.h"

namespace engine {
class LabelAtlas;
class Sprite;
namespace ui {
class Layout;
}
}  // namespace engine

namespace ns_common {

class CShareLayer : public engine::Layer {
public:
    static constexpr int kCoinsPerReferrer = 300;
    static const char* const kPaidReferrersKey;

    static CShareLayer* create(const char* background);
    using engine::Layer::init;
    bool init(const char* background);
    void onExit() override;
    void update(float dt) override;

    engine::ui::Layout* getLayoutBg() const { return m_layoutBg; }
    void setLayoutBg(engine::ui::Layout* layout) { m_layoutBg = layout; }
    engine::ui::Layout* getLayoutFrame() const { return m_layoutFrame; }
    void setLayoutFrame(engine::ui::Layout* layout) { m_layoutFrame = layout; }
    engine::LabelAtlas* getAtlasId() const { return m_atlasId; }
    void setAtlasId(engine::LabelAtlas* atlas) { m_atlasId = atlas; }
    engine::LabelAtlas* getAtlasShareCount() const { return m_atlasShareCount; }
    void setAtlasShareCount(engine::LabelAtlas* atlas) { m_atlasShareCount = atlas; }
    engine::LabelAtlas* getAtlasCoin() const { return m_atlasCoin; }
    void setAtlasCoin(engine::LabelAtlas* atlas) { m_atlasCoin = atlas; }
    engine::Sprite* getSpriteCoin() const { return m_spriteCoin; }
    void setSpriteCoin(engine::Sprite* sprite) { m_spriteCoin = sprite; }
    int getCoinValue() const { return m_coinValue; }

    void HanldeGrpBtn(int tag);
    void SearchFeferee();
    void TouchEventGainBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The share text: Chinese (language 1) or not, the online text when it is not empty, then the
    // id line when the id is not 0.
    static std::string ShareText(int language, int32_t userId, const std::string& onlineText);
    // The platform of a share button's tag; 0 for none.
    static int PlatformOfTag(int tag);
    static void ShareLayerResultCallback(int request, int state, int platform);
    static void ShareLayerRewardCallback(int platform);

private:
    void showCoins();

    engine::ui::Layout* m_layoutBg = nullptr;
    engine::ui::Layout* m_layoutFrame = nullptr;
    engine::LabelAtlas* m_atlasId = nullptr;
    engine::LabelAtlas* m_atlasShareCount = nullptr;
    engine::LabelAtlas* m_atlasCoin = nullptr;
    engine::Sprite* m_spriteCoin = nullptr;
    int m_coinValue = 0;
    int m_referrers = -1;  // as the last search answered; -1 before it
    bool m_searched = false;
    struct Reply {
        int rc = -1;
        int count = 0;
    };
    PageAnswerPtr<Reply> m_searchAnswer;
};

}  // namespace ns_common
