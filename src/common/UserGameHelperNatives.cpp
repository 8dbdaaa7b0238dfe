// The natives of the Java class com.quenzil.game.UserGameHelper. Java calls them on any of its
// threads: the gold natives touch only the settings store; whatever touches the engine is handed
// to the engine's main thread.
#include <jni.h>

#include "common/UserHelper.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "shell/CBaseScene.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_quenzil_game_UserGameHelper_nativeChangeUserGold(JNIEnv*, jclass, jint delta) {
    UserHelper* helper = UserHelper::getInstance();
    return (helper && helper->changeUserGold(delta)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_quenzil_game_UserGameHelper_nativeGetTotalUserGold(JNIEnv*, jclass) {
    UserHelper* helper = UserHelper::getInstance();
    return helper ? helper->getTotalUserGold() : 0;
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeAfterShareApp(JNIEnv*, jclass, jint /*platform*/) {
    // No share callback can be registered yet.
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeAfterComment(JNIEnv*, jclass) {
    // The rating state is not kept yet.
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeAfterVideo(JNIEnv*, jclass, jint /*result*/) {
    // No video callback can be registered yet.
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeSetVideoButtonStatus(JNIEnv*, jclass,
                                                                                      jint /*status*/) {
    // There is no video button yet.
}

JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeBackKeyBoard(JNIEnv*, jclass) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        // During a scene transition the running scene is not one of the app's.
        auto* scene = dynamic_cast<CBaseScene*>(engine::Director::getInstance()->getRunningScene());
        if (scene) scene->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    });
}

// The QQ login result arrives through the social-sharing kit instead.
JNIEXPORT void JNICALL Java_com_quenzil_game_UserGameHelper_nativeLoginQQCallBack(JNIEnv*, jclass, jstring) {}

}  // extern "C"
