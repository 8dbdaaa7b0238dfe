// The library's load hook and the context hand-over: the engine and the SDK get the VM, the
// app's class loader and the assets. The hand-over comes before any Java call of the library.
#include <jni.h>

#include "android/native/AssetManager.h"
#include "android/native/JniHelper.h"
#include "common/CVykJniHelper.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/FileUtils.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    engine::JniHelper::setJavaVM(vm);
    CVykJniHelper::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_engine_lib_EngineHelper_nativeSetContext(JNIEnv* env, jclass /*cls*/, jobject context,
                                                                     jobject assetManager) {
    engine::JniHelper::setClassLoaderFrom(context);
    if (CVykJniHelper::setClassLoaderFrom(context)) quenzil::common::android::startJavaWarmUp();
    const std::string root = AssetManager_rootFromJava(env, assetManager);
    if (!root.empty()) engine::FileUtils::getInstance()->setResourceRoot(root);
}

}  // extern "C"
