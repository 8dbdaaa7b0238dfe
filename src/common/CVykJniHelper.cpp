#include "common/CVykJniHelper.h"

#include <pthread.h>

#include <map>
#include <mutex>
#include <string>

#include "android/native/AndroidLog.h"
#include "android/native/JniHelper.h"

#define VYK_LOG_TAG "VykJniHelper"
#define VYK_LOGD(...) AndroidLog_print(ANDROIDLOG_DEBUG, VYK_LOG_TAG, __VA_ARGS__)
#define VYK_LOGE(...) AndroidLog_print(ANDROIDLOG_ERROR, VYK_LOG_TAG, __VA_ARGS__)

namespace {

pthread_key_t g_key;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

void _VykDetachCurrentThread(void*) {
    JavaVM* vm = CVykJniHelper::getJavaVM();
    if (vm) vm->DetachCurrentThread();
}

void makeKey() { pthread_key_create(&g_key, _VykDetachCurrentThread); }

// Static methods looked up before, so a call costs no class-loader round trip: the class (a global
// reference) and the method id, by class, method and signature. A method that was missing while
// a class loader was in place is kept as missing (a failed lookup throws inside the VM, which is
// dear), and each later call reports it as its own lookup would. Dropped with the class loader.
enum class Lookup { found, noClass, noMethod };
struct KnownMethod {
    jclass classID;
    jmethodID methodID;
    Lookup result;
};
struct KnownMethods {
    std::mutex lock;
    std::map<std::string, KnownMethod> byName;
    // Counts the loader hand-overs, so a lookup begun with the earlier loader is not kept.
    unsigned loaderGeneration = 0;
};
KnownMethods& knownMethods() {
    static KnownMethods* known = new KnownMethods;  // threads may still call during the exit
    return *known;
}
std::string methodKey(const char* className, const char* methodName, const char* paramCode) {
    std::string key(className);
    key.append(1, '\n').append(methodName).append(1, '\n').append(paramCode);
    return key;
}
void forgetKnownMethods(JNIEnv* env) {
    KnownMethods& known = knownMethods();
    std::lock_guard<std::mutex> guard(known.lock);
    for (auto& entry : known.byName)
        if (entry.second.classID) env->DeleteGlobalRef(entry.second.classID);
    known.byName.clear();
    ++known.loaderGeneration;
}

}  // namespace

JavaVM* CVykJniHelper::_psJavaVM = nullptr;
jobject CVykJniHelper::classloader = nullptr;
jmethodID CVykJniHelper::loadclassMethod_methodID = nullptr;

namespace {
// Workers look classes up while the main thread may hand over a new loader: each use takes its
// own local reference under the lock, so the old loader's global reference can go at once.
std::mutex g_loaderLock;
}  // namespace

jobject CVykJniHelper::loaderRef(JNIEnv* env) {
    std::lock_guard<std::mutex> guard(g_loaderLock);
    return classloader ? env->NewLocalRef(classloader) : nullptr;
}

void CVykJniHelper::setJavaVM(JavaVM* javaVM) {
    VYK_LOGD("CVykJniHelper::setJavaVM(%p), pthread_self() = %ld", static_cast<void*>(javaVM),
             static_cast<long>(pthread_self()));
    _psJavaVM = javaVM;
    pthread_once(&g_keyOnce, makeKey);
}

JavaVM* CVykJniHelper::getJavaVM() {
    VYK_LOGD("CVykJniHelper::getJavaVM(), pthread_self() = %ld", static_cast<long>(pthread_self()));
    return _psJavaVM;
}

JNIEnv* CVykJniHelper::cacheEnv(JavaVM* jvm) {
    if (!jvm) return nullptr;
    JNIEnv* env = nullptr;
    jint ret = jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    switch (ret) {
        case JNI_OK:
            pthread_setspecific(g_key, env);
            return env;
        case JNI_EDETACHED:
            if (jvm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) < 0) {
                VYK_LOGE("Failed to get the environment using AttachCurrentThread()");
                return nullptr;
            }
            pthread_setspecific(g_key, env);
            return env;
        case JNI_EVERSION:
            VYK_LOGE("JNI interface version 1.4 not supported");
            VYK_LOGE("Failed to get the environment using GetEnv()");
            return nullptr;
        default:
            VYK_LOGE("Failed to get the environment using GetEnv()");
            return nullptr;
    }
}

JNIEnv* CVykJniHelper::getEnv() {
    // Without a VM the key was never made.
    if (!_psJavaVM) return nullptr;
    auto* env = static_cast<JNIEnv*>(pthread_getspecific(g_key));
    if (!env) env = cacheEnv(getJavaVM());
    return env;
}

bool CVykJniHelper::setClassLoaderFrom(jobject context) {
    JNIEnv* env = getEnv();
    if (!env || !context) return false;
    VykJniMethodInfo_ getClassLoader;
    if (!getMethodInfo_DefaultClassLoader(getClassLoader, "android/content/Context", "getClassLoader",
                                          "()Ljava/lang/ClassLoader;")) {
        return false;
    }
    jobject loader = env->CallObjectMethod(context, getClassLoader.methodID);
    env->DeleteLocalRef(getClassLoader.classID);
    if (env->ExceptionCheck() || !loader) {
        env->ExceptionClear();
        return false;
    }
    VykJniMethodInfo_ loadClass;
    if (!getMethodInfo_DefaultClassLoader(loadClass, "java/lang/ClassLoader", "loadClass",
                                          "(Ljava/lang/String;)Ljava/lang/Class;")) {
        env->DeleteLocalRef(loader);
        return false;
    }
    env->DeleteLocalRef(loadClass.classID);
    jobject global = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    if (!global) return false;
    jobject before = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_loaderLock);
        before = classloader;
        classloader = global;
        loadclassMethod_methodID = loadClass.methodID;
    }
    if (before) env->DeleteGlobalRef(before);
    forgetKnownMethods(env);
    return true;
}

namespace {
// An app class through the app's class loader; `report` logs a miss. *noLoader tells a miss for
// want of a loader from a missing class.
jclass loadAppClass(JNIEnv* env, const char* className, bool report, bool* noLoader = nullptr) {
    if (noLoader) *noLoader = false;
    jobject loader = CVykJniHelper::loaderRef(env);
    if (!loader || !CVykJniHelper::loadclassMethod_methodID) {
        if (report) VYK_LOGE("Classloader failed to find class of %s", className);
        if (loader) env->DeleteLocalRef(loader);
        if (noLoader) *noLoader = true;
        return nullptr;
    }
    jstring name = engine::JniHelper::newString(env, className);
    if (!name) {
        env->DeleteLocalRef(loader);
        return nullptr;
    }
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader, CVykJniHelper::loadclassMethod_methodID, name));
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(loader);
    if (env->ExceptionCheck() || !cls) {
        if (report) VYK_LOGE("Classloader failed to find class of %s", className);
        env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        return nullptr;
    }
    return cls;
}
}  // namespace

jclass CVykJniHelper::_VykGetClassID(const char* className) {
    if (!className) return nullptr;
    JNIEnv* env = getEnv();
    if (!env) return nullptr;
    return loadAppClass(env, className, true);
}

namespace {
// The three lookups differ only in how the class is found and which kind of method id is asked.
template <typename FindClass, typename GetMethodID>
bool lookUpMethod(VykJniMethodInfo_& methodinfo, JNIEnv* env, const char* className, const char* methodName,
                  const char* paramCode, const char* kind, FindClass findClass, GetMethodID getMethodID) {
    if (!env) {
        VYK_LOGE("Failed to get JNIEnv");
        return false;
    }
    jclass classID = findClass(className);
    if (!classID) {
        VYK_LOGE("Failed to find class %s", className);
        env->ExceptionClear();
        return false;
    }
    jmethodID methodID = getMethodID(classID, methodName, paramCode);
    if (!methodID) {
        VYK_LOGE("Failed to find %smethod id of %s", kind, methodName);
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        return false;
    }
    methodinfo.env = env;
    methodinfo.classID = classID;
    methodinfo.methodID = methodID;
    return true;
}
}  // namespace

namespace {
void reportMiss(Lookup miss, const char* className, const char* methodName) {
    if (miss == Lookup::noClass) {
        VYK_LOGE("Classloader failed to find class of %s", className);
        VYK_LOGE("Failed to find class %s", className);
    } else {
        VYK_LOGE("Failed to find static method id of %s", methodName);
    }
}

// The kept lookup, when there is one: fills `methodinfo` for a found method. Otherwise gives the
// loader generation that a new lookup starts in.
bool knownStaticMethod(JNIEnv* env, const std::string& key, VykJniMethodInfo_& methodinfo, Lookup& result,
                       unsigned& generation) {
    KnownMethods& known = knownMethods();
    std::lock_guard<std::mutex> guard(known.lock);
    generation = known.loaderGeneration;
    auto it = known.byName.find(key);
    if (it == known.byName.end()) return false;
    result = it->second.result;
    if (result == Lookup::found) {
        methodinfo.env = env;
        methodinfo.classID = static_cast<jclass>(env->NewLocalRef(it->second.classID));
        methodinfo.methodID = it->second.methodID;
    }
    return true;
}

void keepStaticMethod(JNIEnv* env, unsigned generation, std::string key, jclass classID, jmethodID methodID,
                      Lookup result) {
    jclass global = nullptr;
    if (result == Lookup::found) {
        global = static_cast<jclass>(env->NewGlobalRef(classID));
        if (!global) return;
    }
    KnownMethods& known = knownMethods();
    std::lock_guard<std::mutex> guard(known.lock);
    // Another thread was first, or the loader was handed over meanwhile.
    const bool keep = generation == known.loaderGeneration;
    if (keep && known.byName.emplace(std::move(key), KnownMethod{global, methodID, result}).second) return;
    if (global) env->DeleteGlobalRef(global);
}

// Looks a static method up through the app's class loader and keeps the answer; a miss is logged
// when `report` is set.
Lookup lookUpStaticMethod(JNIEnv* env, unsigned generation, const std::string& key, const char* className,
                          const char* methodName, const char* paramCode, bool report, VykJniMethodInfo_& methodinfo) {
    bool noLoader = false;
    jclass classID = loadAppClass(env, className, report, &noLoader);
    if (!classID) {
        env->ExceptionClear();
        if (report) VYK_LOGE("Failed to find class %s", className);
        // Without a loader nothing is known yet about the class.
        if (!noLoader) keepStaticMethod(env, generation, key, nullptr, nullptr, Lookup::noClass);
        return Lookup::noClass;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, paramCode);
    if (!methodID) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        if (report) VYK_LOGE("Failed to find static method id of %s", methodName);
        keepStaticMethod(env, generation, key, nullptr, nullptr, Lookup::noMethod);
        return Lookup::noMethod;
    }
    keepStaticMethod(env, generation, key, classID, methodID, Lookup::found);
    methodinfo.env = env;
    methodinfo.classID = classID;
    methodinfo.methodID = methodID;
    return Lookup::found;
}
}  // namespace

bool CVykJniHelper::getStaticMethodInfo(VykJniMethodInfo_& methodinfo, const char* className,
                                        const char* methodName, const char* paramCode) {
    if (!className || !methodName || !paramCode) return false;
    JNIEnv* env = getEnv();
    if (!env) {
        VYK_LOGE("Failed to get JNIEnv");
        return false;
    }
    Lookup result = Lookup::found;
    unsigned generation = 0;
    const std::string key = methodKey(className, methodName, paramCode);
    if (knownStaticMethod(env, key, methodinfo, result, generation)) {
        if (result == Lookup::found) return methodinfo.classID != nullptr;
        reportMiss(result, className, methodName);
        return false;
    }
    return lookUpStaticMethod(env, generation, key, className, methodName, paramCode, true, methodinfo) == Lookup::found;
}

bool CVykJniHelper::prepareStaticMethod(const char* className, const char* methodName, const char* paramCode) {
    if (!className || !methodName || !paramCode) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    VykJniMethodInfo_ info;
    Lookup result = Lookup::found;
    unsigned generation = 0;
    const std::string key = methodKey(className, methodName, paramCode);
    if (knownStaticMethod(env, key, info, result, generation)) {
        if (info.classID) env->DeleteLocalRef(info.classID);
        return result == Lookup::found;
    }
    // Silent: a missing method is reported by the call that needs it.
    if (lookUpStaticMethod(env, generation, key, className, methodName, paramCode, false, info) != Lookup::found)
        return false;
    env->DeleteLocalRef(info.classID);
    return true;
}

bool CVykJniHelper::prepareClass(const char* className) {
    JNIEnv* env = getEnv();
    if (!env || !className) return false;
    jobject loader = loaderRef(env);
    if (!loader) return false;
    // Class.forName with initialising: loading, verifying and the static initialiser, once.
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName = classClass ? env->GetStaticMethodID(classClass, "forName",
                                                              "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;")
                                   : nullptr;
    if (!forName) {
        env->ExceptionClear();
        if (classClass) env->DeleteLocalRef(classClass);
        env->DeleteLocalRef(loader);
        return false;
    }
    std::string dotted(className);
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring name = engine::JniHelper::newString(env, dotted.c_str());
    jobject cls = name ? env->CallStaticObjectMethod(classClass, forName, name, JNI_TRUE, loader) : nullptr;
    const bool ok = cls && !env->ExceptionCheck();
    // Silent: a missing class is reported by the call that needs it, as before.
    env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    if (name) env->DeleteLocalRef(name);
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(loader);
    return ok;
}

bool CVykJniHelper::getMethodInfo(VykJniMethodInfo_& methodinfo, const char* className,
                                  const char* methodName, const char* paramCode) {
    if (!className || !methodName || !paramCode) return false;
    JNIEnv* env = getEnv();
    return lookUpMethod(
        methodinfo, env, className, methodName, paramCode, "",
        [](const char* name) { return _VykGetClassID(name); },
        [env](jclass c, const char* m, const char* sig) { return env->GetMethodID(c, m, sig); });
}

bool CVykJniHelper::getMethodInfo_DefaultClassLoader(VykJniMethodInfo_& methodinfo, const char* className,
                                                     const char* methodName, const char* paramCode) {
    if (!className || !methodName || !paramCode) return false;
    JNIEnv* env = getEnv();
    return lookUpMethod(
        methodinfo, env, className, methodName, paramCode, "",
        [env](const char* name) { return env->FindClass(name); },
        [env](jclass c, const char* m, const char* sig) { return env->GetMethodID(c, m, sig); });
}

std::string CVykJniHelper::jstring2string(jstring str) {
    if (!str) return "";
    JNIEnv* env = getEnv();
    if (!env) return "";
    return engine::JniHelper::jstring2string(env, str);
}
