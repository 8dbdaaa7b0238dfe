// The natives of the Java class com.quenzil.game.UserGameHelper. Java calls them on any of its
// threads: the gold natives touch only the settings store; whatever touches the engine is handed
// to the engine's main thread.
#include <jni.h>

#include <functional>

#include "common/QuenzilAd.h"
#include "common/QuenzilReward.h"
#include "common/QuenzilShare.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "shell/CBaseScene.h"
#include "shell/MyUserHelper.h"

namespace {

void onMainThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

}  // namespace

extern "C" {

// The app's user-data store is the one purse (and the UserHelper instance): the Java part's
// changes and the app's own meet under its lock, and the Java part keeps its refusal of a change
// that would leave the total below zero.
JNIEXPORT jboolean JNICALL Java_com_quenzil_game_UserGameHelper_nativeChangeUserGold(JNIEnv*, jclass, jint delta) {
    return ns_common::MyUserHelper::getInstance()->tryChangeUserGold(delta) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_quenzil_game_UserGameHelper_nativeGetTotalUserGold(JNIEnv*, jclass) {
    return ns_common::MyUserHelper::getInstance()->getTotalUserGold();
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeAfterShareApp(JNIEnv*, jclass, jint platform) {
    onMainThread([platform] {
        if (VykShareCallback) VykShareCallback(0, ShareKit::STATE_SUCCESS, platform, nullptr);
    });
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeAfterComment(JNIEnv*, jclass) {
    onMainThread([] { quenzil::common::afterComment(); });
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeAfterVideo(JNIEnv*, jclass, jint result) {
    onMainThread([result] { QuenzilAd::afterVideo(result); });
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeSetVideoButtonStatus(JNIEnv*, jclass, jint status) {
    onMainThread([status] { QuenzilAd::setVideoButtonStatus(status); });
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeBackKeyBoard(JNIEnv*, jclass) {
    onMainThread([] {
        // During a scene transition the running scene is not one of the app's.
        auto* scene = dynamic_cast<CBaseScene*>(engine::Director::getInstance()->getRunningScene());
        if (scene) scene->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    });
}

// The QQ login result arrives through the social-sharing kit instead.
JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeLoginQQCallBack(JNIEnv*, jclass, jstring) {}

}  // extern "C"
