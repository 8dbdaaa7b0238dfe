/*
 * Asks the Java object for its root folder and returns it as UTF-8, turning a missing method or a
 * thrown exception into an empty string.
 */
#include "android/native/AssetManager.h"

#include "android/native/JniHelper.h"

std::string AssetManager_rootFromJava(JNIEnv* env, jobject assetManager) {
    if (!env || !assetManager) return "";
    jclass cls = env->GetObjectClass(assetManager);
    jmethodID rootPath = env->GetMethodID(cls, "rootPath", "()Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (!rootPath) {
        // Clears the pending NoSuchMethodError so that later JNI calls are allowed.
        env->ExceptionClear();
        return "";
    }
    auto root = static_cast<jstring>(env->CallObjectMethod(assetManager, rootPath));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "";
    }
    std::string out = engine::JniHelper::jstring2string(env, root);
    if (root) env->DeleteLocalRef(root);
    return out;
}
