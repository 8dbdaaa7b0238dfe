/*
 * Supplies the steps around a static Java call, text conversion before and clean-up after, plus a
 * static field reader.
 */
#include "common/CVykJniCall.h"

#include "android/native/AndroidLog.h"
#include "android/native/JniHelper.h"

jstring CVykJniCall::newString(JNIEnv* env, const char* utf8) {
    return engine::JniHelper::newString(env, utf8 ? utf8 : "");
}

bool CVykJniCall::finish(VykJniMethodInfo_& info) {
    // Runs before the caller converts a returned string, since most JNI functions must not be
    // called with an exception pending.
    bool thrown = info.env->ExceptionCheck() == JNI_TRUE;
    if (thrown) {
        AndroidLog_print(ANDROIDLOG_ERROR, "VykJniHelper", "Java exception in a static call");
        info.env->ExceptionClear();
    }
    info.env->DeleteLocalRef(info.classID);
    info.classID = nullptr;
    return thrown;
}

bool CVykJniCall::getStaticStringField(std::string& out, const char* className, const char* field) {
    JNIEnv* env = CVykJniHelper::getEnv();
    if (!env || !field) return false;
    jclass cls = CVykJniHelper::_VykGetClassID(className);
    if (!cls) return false;
    jfieldID id = env->GetStaticFieldID(cls, field, "Ljava/lang/String;");
    // A failed field lookup leaves a Java exception pending, so it is cleared here.
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    auto value = static_cast<jstring>(env->GetStaticObjectField(cls, id));
    // A throwing read leaves out unchanged yet still returns true.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else {
        out = CVykJniHelper::jstring2string(value);
    }
    if (value) env->DeleteLocalRef(value);
    env->DeleteLocalRef(cls);
    return true;
}
