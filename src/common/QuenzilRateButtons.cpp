/*
 * Sets up the rating and like buttons from a kind number given by the Java part and acts on their
 * touches. The kind is stored in the button's tag, and the shared handler onTouched picks the
 * action from that tag alone, so no other state is kept per button.
 */
#include "common/QuenzilRateButtons.h"

#include "common/PUB_AppInfo.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilShareAndroid.h"
#include "common/ShareSettings.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "shell/GameReputationLayer.h"

namespace {

const int kCommentTagBase = 650;
// The bases are ten apart, so kinds must stay below 10 to keep the groups separate: a rating kind
// of 11 would give 661, the like page's tag.
const int kLikeTagBase = 660;
const int kStorePageTag = 651;
const int kPromptTag = 652;
const int kLikePageTag = 661;

void onTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kStorePageTag: quenzil::common::gotoAppStore(quenzil::common::getAppPkgName().c_str(), ""); break;
        case kPromptTag: {
            // The rate-the-app prompt at once, whatever its rule says.
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            // Left before the flag is raised, so without a running scene no forced prompt stays
            // pending.
            if (!scene) break;
            s_forceShowReputation = true;
            if (GameReputationLayer* prompt = GameReputationLayer::create()) scene->addChild(prompt, 999);
            break;
        }
        case kLikePageTag: {
            const ShareSettings s = GetShareSettings();
            // The browser opens the page only when the app scheme call answers false.
            if (!PUB_openAppScheme(s.likeAppPackage.c_str(), s.likePageUrl.c_str()))
                pub_OpenUrl(s.likePageUrl.c_str(), true, nullptr);
            break;
        }
        default: break;
    }
}

void applyKind(engine::ui::Widget* button, int kind, int tagBase) {
    if (kind == 0) {
        button->setVisible(false);
        return;
    }
    // Undoes an earlier hide. A kind without a case, such as like kind 2 with tag 662, still shows
    // the button, but touching it does nothing.
    button->setVisible(true);
    button->setTag(tagBase + kind);
    button->addTouchEventListener(onTouched);
}

}  // namespace

void PUB_executeComment(engine::ui::Widget* button) {
    // Starts at 0, so the button is hidden if the call writes no kind.
    int kind = 0;
    const bool found = quenzil::common::android::getCommentType(kind);
    engine::log("jni:getCommentType %s", found ? "true" : "false");
    if (button) applyKind(button, kind, kCommentTagBase);
}

void PUB_executeLike(engine::ui::Widget* button) {
    int kind = 0;
    const bool found = quenzil::common::android::getLikeType(kind);
    engine::log("jni:getLikeType %s", found ? "true" : "false");
    if (button) applyKind(button, kind, kLikeTagBase);
}
