/*
 * Gives native code on any thread access to the app's Java classes. setJavaVM has to come first,
 * then setClassLoaderFrom; until both have run, class lookups fail. getEnv hands each thread its
 * environment from a pthread key whose destructor detaches the thread, and getClassID asks the
 * stored class loader for a class. Static methods pass through a map of known ones that is guarded
 * by g_knownLock and emptied when the loader changes. Texts are converted between UTF-8 and UTF-16
 * by hand, with U+FFFD for what is invalid.
 */
#include "android/native/JniHelper.h"

#include <pthread.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "android/native/AndroidLog.h"

namespace engine {
namespace {

const char* const kTag = "EngineJni";

JavaVM* g_vm = nullptr;
pthread_key_t g_envKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;
jobject g_classLoader = nullptr;
jmethodID g_loadClass = nullptr;

// Static methods found before (a global class reference and the method id, by class, method and
// signature), so a repeated call such as the language query costs no class-loader round trip.
// Misses are not kept. Dropped with the class loader.
struct KnownStatic {
    jclass cls;
    jmethodID id;
};
std::mutex g_knownLock;
std::map<std::string, KnownStatic>& knownStatics() {
    static auto* known = new std::map<std::string, KnownStatic>;  // threads may still call during the exit
    return *known;
}
// The line breaks keep the parts apart: class a with method bc and class ab with method c get
// different keys.
std::string staticKey(const char* className, const char* methodName, const char* signature) {
    return std::string(className).append(1, '\n').append(methodName).append(1, '\n').append(signature);
}
void forgetKnownStatics(JNIEnv* env) {
    std::lock_guard<std::mutex> guard(g_knownLock);
    for (auto& entry : knownStatics()) env->DeleteGlobalRef(entry.second.cls);
    knownStatics().clear();
}

// The key's destructor: pthread calls it at thread exit only when the thread's value is not null,
// so threads that never used getEnv are left alone.
void detachCurrentThread(void*) {
    if (g_vm) g_vm->DetachCurrentThread();
}

void makeKey() { pthread_key_create(&g_envKey, detachCurrentThread); }

JNIEnv* cacheEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            AndroidLog_print(ANDROIDLOG_ERROR, kTag, "Failed to attach the thread");
            return nullptr;
        }
    } else if (rc != JNI_OK) {
        AndroidLog_print(ANDROIDLOG_ERROR, kTag, "Failed to get the environment");
        return nullptr;
    }
    // Makes later getEnv calls a plain lookup and arms the key's destructor for this thread.
    pthread_setspecific(g_envKey, env);
    return env;
}

// UTF-8 -> UTF-16, invalid or overlong sequences as U+FFFD.
std::vector<jchar> toUtf16(const char* s) {
    std::vector<jchar> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        uint32_t c = *p;
        int extra = 0;
        // Smallest code that needs this length; a smaller result means an overlong form, as with
        // C0 80, which decodes to 0 though two-byte codes start at 0x80.
        uint32_t min = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1; c &= 0x1F; min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2; c &= 0x0F; min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3; c &= 0x07; min = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            // The closing zero byte fails this test too, so a cut-off sequence never reads past
            // the end. The offending byte is not consumed: E2 82 41 gives U+FFFD and then A.
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
            ++p;
        }
        if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
        } else if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose top part 0x3D gives D83D
            // and whose low ten bits 0x200 give DE00.
            c -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(c));
        }
    }
    return out;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC here: 2, then 0x02, then 0x2C, each under its marker bits.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    pthread_once(&g_keyOnce, makeKey);
    g_vm = vm;
}

JavaVM* JniHelper::getJavaVM() { return g_vm; }

JNIEnv* JniHelper::getEnv() {
    if (!g_vm) return nullptr;
    pthread_once(&g_keyOnce, makeKey);
    auto* env = static_cast<JNIEnv*>(pthread_getspecific(g_envKey));
    return env ? env : cacheEnv(g_vm);
}

bool JniHelper::setClassLoaderFrom(jobject context) {
    JNIEnv* env = getEnv();
    if (!env || !context) return false;
    jclass contextClass = env->FindClass("android/content/Context");
    jmethodID getClassLoader =
        contextClass ? env->GetMethodID(contextClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    if (contextClass) env->DeleteLocalRef(contextClass);
    if (!getClassLoader) {
        // Clears the exception of whichever lookup failed; the earlier loader and the known
        // methods stay in use, as they do on the failures below.
        env->ExceptionClear();
        return false;
    }
    jobject loader = env->CallObjectMethod(context, getClassLoader);
    if (env->ExceptionCheck() || !loader) {
        env->ExceptionClear();
        return false;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    if (loaderClass) env->DeleteLocalRef(loaderClass);
    if (!loadClass) {
        env->ExceptionClear();
        env->DeleteLocalRef(loader);
        return false;
    }
    jobject global = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    if (g_classLoader) env->DeleteGlobalRef(g_classLoader);
    g_classLoader = global;
    g_loadClass = loadClass;
    // The kept classes belong to the earlier loader; without this, getStaticMethodInfo would go on
    // returning them.
    forgetKnownStatics(env);
    return true;
}

jclass JniHelper::getClassID(JNIEnv* env, const char* className) {
    if (!env || !className || !g_classLoader || !g_loadClass) return nullptr;
    jstring name = newString(env, className);
    if (!name) return nullptr;
    // Goes through the app's loader because FindClass on a native thread with no Java caller
    // searches just the system loader. The name is passed on unchanged, and loadClass takes dots
    // (java.lang.String) where FindClass takes slashes.
    auto cls = static_cast<jclass>(env->CallObjectMethod(g_classLoader, g_loadClass, name));
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        AndroidLog_print(ANDROIDLOG_ERROR, kTag, "Class not found: %s", className);
        return nullptr;
    }
    return cls;
}

bool JniHelper::lookUpMethod(JniMethodInfo& info, const char* className, const char* methodName,
                             const char* signature, bool isStatic) {
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = getClassID(env, className);
    if (!cls) return false;
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                            : env->GetMethodID(cls, methodName, signature);
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        AndroidLog_print(ANDROIDLOG_ERROR, kTag, "%s not found: %s.%s%s", isStatic ? "Static method" : "Method",
                         className, methodName, signature);
        return false;
    }
    // info is filled in only on success, and the caller then owns the local class reference.
    info.env = env;
    info.classID = cls;
    info.methodID = id;
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    const std::string key = staticKey(className, methodName, signature);
    {
        // Held around the map alone: the lookup below runs Java code in the class loader, which
        // could come back here on the same thread.
        std::lock_guard<std::mutex> guard(g_knownLock);
        auto it = knownStatics().find(key);
        if (it != knownStatics().end()) {
            info.env = env;
            // A new local reference, so the caller deletes classID the same way whether the method
            // was known or just found.
            info.classID = static_cast<jclass>(env->NewLocalRef(it->second.cls));
            info.methodID = it->second.id;
            return info.classID != nullptr;
        }
    }
    if (!lookUpMethod(info, className, methodName, signature, true)) return false;
    // If no global reference can be made, the method is simply not kept and this call still
    // succeeds.
    if (auto global = static_cast<jclass>(env->NewGlobalRef(info.classID))) {
        std::lock_guard<std::mutex> guard(g_knownLock);
        // Another thread may have stored the same key in the meantime; its entry stays and the
        // extra reference is released.
        if (!knownStatics().emplace(key, KnownStatic{global, info.methodID}).second) env->DeleteGlobalRef(global);
    }
    return true;
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return lookUpMethod(info, className, methodName, signature, false);
}

std::string JniHelper::callStaticStringMethod(const char* className, const char* methodName) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, "()Ljava/lang/String;")) return "";
    auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string out;
    if (info.env->ExceptionCheck()) {
        info.env->ExceptionClear();
    } else {
        out = jstring2string(info.env, text);
    }
    if (text) info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    return out;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    jsize n = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(n));
    if (n > 0) env->GetStringRegion(text, 0, n, units.data());
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        uint32_t c = units[static_cast<size_t>(i)];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            uint32_t low = units[static_cast<size_t>(i) + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The reverse of the split in toUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // Only the high half is replaced; the unit after it is looked at again in the next
                // round.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A low half without a high one before it, or a high half as the last unit.
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const char* utf8) {
    if (!env) return nullptr;
    std::vector<jchar> units = toUtf16(utf8 ? utf8 : "");
    // data() of an empty vector may be null, so a valid address goes with length 0.
    static const jchar kNone = 0;
    jstring s = env->NewString(units.empty() ? &kNone : units.data(), static_cast<jsize>(units.size()));
    if (!s) env->ExceptionClear();
    return s;
}

std::string JniHelper::jstring2string(jstring text) { return jstring2string(getEnv(), text); }

}  // namespace engine
