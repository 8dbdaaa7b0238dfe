#pragma once
// The SDK's JNI helper: the VM of the process and the app's class loader, through which the
// app's Java classes are found from any thread (a worker thread's own class lookup cannot see
// them). A thread is attached to the VM on its first lookup and detached when it exits.
#include <jni.h>

#include <string>

struct VykJniMethodInfo_ {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference; the caller deletes it
    jmethodID methodID = nullptr;
};

class CVykJniHelper {
public:
    static void setJavaVM(JavaVM* javaVM);
    static JavaVM* getJavaVM();
    // The calling thread's environment; null when there is no VM or attaching fails.
    static JNIEnv* getEnv();

    // Keeps the context's class loader (its loadClass finds the app's classes). False when a
    // step fails; the earlier class loader is then kept.
    static bool setClassLoaderFrom(jobject context);

    // A static method of an app class, found through the app's class loader on its first lookup
    // and kept from then on; a miss is kept too and logged again on each call.
    static bool getStaticMethodInfo(VykJniMethodInfo_& methodinfo, const char* className,
                                    const char* methodName, const char* paramCode);
    // An instance method of an app class, found through the app's class loader.
    static bool getMethodInfo(VykJniMethodInfo_& methodinfo, const char* className,
                              const char* methodName, const char* paramCode);
    // An instance method of a class found by the environment's own lookup (system classes).
    static bool getMethodInfo_DefaultClassLoader(VykJniMethodInfo_& methodinfo, const char* className,
                                                 const char* methodName, const char* paramCode);

    // The UTF-8 text of a Java string; "" for a null one or when no environment can be had.
    static std::string jstring2string(jstring str);

    // Loads and initialises an app class through the app's class loader, so that its first call
    // does not; false when it is missing (no Java exception is left pending).
    static bool prepareClass(const char* className);

    // Looks a static method up as getStaticMethodInfo does and keeps the answer, without logging a
    // miss, so that the first call finds it kept; false when it is missing.
    static bool prepareStaticMethod(const char* className, const char* methodName, const char* paramCode);

    // An app class through the app's class loader (a local reference), null when missing; no
    // Java exception is left pending.
    static jclass _VykGetClassID(const char* className);

    static jobject classloader;
    // A local reference to the loader in use, or null; the caller deletes it.
    static jobject loaderRef(JNIEnv* env);
    static jmethodID loadclassMethod_methodID;

private:
    static JNIEnv* cacheEnv(JavaVM* jvm);
    static JavaVM* _psJavaVM;
};
