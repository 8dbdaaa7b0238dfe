/*
 * Shows the result board over a finished game and handles its buttons. The caller passes three
 * arrays indexed by colour, and init turns each ranked colour into a framed row whose height
 * depends on the rank. The layout's buttons share one touch handler, which tells them apart by tag
 * and shares the app, starts another game through the parent node or leaves for the start menu.
 * The banner is hidden while the board is built and comes back when another game is chosen.
 */
#include "flychess/CFlyOverLayer.h"

#include <cstdio>

#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_String.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "flychess/FlyChessRestart.h"
#include "flychess/FlyChessHome.h"
#include "services/ShowAdsButton.h"
#include "shell/GameReputationLayer.h"
#include "shell/ShareRewards.h"

namespace {

const int kSeatHuman = 0;
const int kSeatComputer = 1;

const char* const kPlanePictures[4] = {"FC_LudoScene/RedAirplane.png", "FC_LudoScene/YellowAirplane.png",
                                       "FC_LudoScene/BlueAirplane.png", "FC_LudoScene/GreenAirplane.png"};

engine::Sprite* numberPicture(int number) {
    char picture[48];
    snprintf(picture, sizeof picture, "PauseLayer/%d.png", number);
    return engine::Sprite::create(picture);
}

}  // namespace

CFlyOverLayer* CFlyOverLayer::create(int* ranks, int* kinds, int* numbers, std::function<void(int)> cb) {
    return engine::createInstance<CFlyOverLayer>(ranks, kinds, numbers, std::move(cb));
}

// Rank 1 is the top row at y 870 and rank 4 the lowest at y 400. A rank outside 1 to 4 gives the
// zero vector, so callers check the range first.
engine::Vec2 CFlyOverLayer::RowPosition(int rank) {
    static const engine::Vec2 kRows[4] = {{360, 870}, {360, 710}, {360, 550}, {360, 400}};
    return rank >= 1 && rank <= 4 ? kRows[rank - 1] : engine::Vec2();
}

// The online parameter "tolmaruneshowads" when it reads as a number, else every time.
static int InterstitialFrequency() {
    const std::string value = quenzil::common::getOnlineConfigParams("tolmaruneshowads");
    int n = 0;
    // PUB_atoi returns 0 on success and leaves the number in n; on any other result n is ignored
    // and 1 is used.
    return PUB_atoi(value.c_str(), n) == 0 ? n : 1;
}

bool CFlyOverLayer::init(int* ranks, int* kinds, int* numbers, std::function<void(int)>) {
    // Each array must hold four entries, since the loop below reads indices 0 to 3 of them.
    if (!engine::Layer::init() || !ranks || !kinds || !numbers) return false;
    QuenzilAd::hideBanner();
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("FC_OverScene9.json");
    if (!root) return false;
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(root, 1);
    setName("FlyOverLayer");

    for (int c = 0; c < 4; ++c) {
        // With ranks {2, 0, 1, 3}, colour 0 lands at y 710, colour 2 at 870 and colour 3 at 550,
        // while colour 1 gets no row.
        const int rank = ranks[c];
        // There are four rows; a rank beyond them has no place on the board.
        if (rank <= 0 || rank > 4) continue;
        if (kinds[c] != kSeatHuman && kinds[c] != kSeatComputer) continue;
        engine::Sprite* frame = engine::Sprite::create("OverScene/OverFram.png");
        frame->setPosition(RowPosition(rank));
        frame->setTag(c);
        // The rows are children of the layer, not of the layout root, and their order 2 draws them
        // above the root's 1.
        addChild(frame, 2);

        engine::Sprite* place = numberPicture(rank);
        place->setPosition(engine::Vec2(-72, 60));
        frame->addChild(place);
        engine::Sprite* plane = engine::Sprite::create(kPlanePictures[c]);
        plane->setPosition(engine::Vec2(60, 60));
        frame->addChild(plane);
        engine::Sprite* kind =
            engine::Sprite::create(kinds[c] == kSeatHuman ? "PauseLayer/Wanjia.png" : "PauseLayer/Dianniao.png");
        kind->setPosition(engine::Vec2(170, 60));
        frame->addChild(kind);
        engine::Sprite* number = numberPicture(numbers[c]);
        number->setPosition(engine::Vec2(242, 60));
        frame->addChild(number);
    }

    for (int tag : {OVER_SHARE, OVER_AGAIN, OVER_HOME}) {
        engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(root, tag);
        // A button absent from the layout is skipped, and the board still opens.
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { TouchEventBtn(sender, type); });
        if (tag == OVER_SHARE) button->setVisible(PUB_IsShowShare());
    }
    // The interstitial is requested only when the reputation dialog did not come up, so the two do
    // not appear together.
    if (!GameReputationLayer::showReputationDialog(this, 1, 3)) QuenzilAd::showInterstitial(InterstitialFrequency());
    // Only ad slot 1 has a button, so these places stay empty.
    const float adsX[] = {90, 270, 450, 630};
    for (int k = 0; k < 4; ++k) ns_common::ComShosAdsBtnCreate(this, engine::Vec2(adsX[k], 120), 3, 15 + k);
    return true;
}

void CFlyOverLayer::TouchEventBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Only the end of a touch counts, so one tap acts once.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    // Removing the layer from its parent may release the last other reference; this one keeps it
    // alive until the handler returns.
    engine::RefPtr<CFlyOverLayer> keep(this);
    switch (button->getTag()) {
    case OVER_SHARE:
        shareApp(-1);
        break;
    case OVER_AGAIN:
        QuenzilAd::showBanner(1);
        // The parent has to be read before the removal clears it. The board goes away only if the
        // replay reports success, otherwise it stays open.
        if (ReplayStoredVariant(getParent())) removeFromParent();
        break;
    case OVER_HOME:
        GoToStartMenu();
        break;
    default:
        break;
    }
}
