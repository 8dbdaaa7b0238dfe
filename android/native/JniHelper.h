#pragma once
// The engine's JNI helper: the engine's side of the load hook and of the context hand-over. It
// keeps the VM and the app's class loader, gives each thread its environment (a thread that is
// not attached is attached on first use and detached when it exits) and finds the app's classes
// from any thread through that class loader.
#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference; the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // Null when there is no VM or the thread cannot be attached.
    static JNIEnv* getEnv();

    // Keeps a global reference to the context's class loader (the earlier one is released).
    static bool setClassLoaderFrom(jobject context);

    // A static method is looked up through the class loader once and kept until the next loader.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // A static method "()Ljava/lang/String;" of an app class; "" when it cannot be called.
    static std::string callStaticStringMethod(const char* className, const char* methodName);

    // Java text <-> UTF-8. Java texts are UTF-16; the VM's own "UTF" form differs from UTF-8 for
    // characters outside the basic plane and for the zero character, so both ways convert here.
    // Invalid UTF-8 bytes become U+FFFD.
    static std::string jstring2string(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, const char* utf8);
    static std::string jstring2string(jstring text);  // with the calling thread's environment

private:
    static jclass getClassID(JNIEnv* env, const char* className);
    static bool lookUpMethod(JniMethodInfo& info, const char* className, const char* methodName,
                             const char* signature, bool isStatic);
};

}  // namespace engine
