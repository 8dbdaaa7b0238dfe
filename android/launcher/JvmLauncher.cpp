/*
 * Runs one Java VM inside the process and talks to it through JNI. start loads the VM library,
 * creates the VM, keeps global references to four classes and calls the Java launcher's start
 * method; the outcome is stored and repeated for later callers. The functions for the record, the
 * configuration and hiding build on those references: they get the thread's environment from env,
 * look up a static method and clear what Java threw through takeException. g_startMutex guards the
 * start and its stored results, while env and vm read g_vm without it.
 */
#include "android/launcher/JvmLauncher.h"

#include <dlfcn.h>

#include <mutex>
#include <sstream>

namespace jvm {
namespace {

// Held for the whole of startLocked, including the Java start method. It is not recursive, so code
// that Java reaches on the same thread during the start must not call start, isStarted or
// assetRoot.
std::mutex g_startMutex;
JavaVM* g_vm = nullptr;
// Set before the attempt, so a failed start is final too: g_ok stays false and g_error keeps the
// reason.
bool g_tried = false;
bool g_ok = false;
std::string g_error;
std::string g_assetRoot;

jclass g_launcherClass = nullptr;  // global references, made once
jclass g_recordClass = nullptr;
jclass g_configClass = nullptr;
jclass g_stringClass = nullptr;

std::string orDefault(const std::string& value, const char* fallback) {
    return value.empty() ? std::string(fallback) : value;
}

// A local reference belongs to one thread and ends at the latest with its attachment, so a class
// that other threads will use must become a global reference. Null when the class is not found,
// with the exception still pending for takeException.
jclass globalClass(JNIEnv* e, const char* name) {
    jclass local = e->FindClass(name);
    if (!local) return nullptr;
    jclass global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    return global;
}

bool startLocked(const Options& options) {
    const std::string classes = orDefault(options.classesDir, JVM_DEFAULT_CLASSES);
    const std::string library = orDefault(options.libraryPath, JVM_DEFAULT_LIBRARY);
    const std::string config = orDefault(options.configFile, JVM_DEFAULT_CONFIG);
    g_assetRoot = orDefault(options.assetRoot, JVM_DEFAULT_ASSETS);

    std::vector<std::string> texts = {
        "-Djava.class.path=" + classes,
        "-Dstandin.config=" + config,
        "-Dstandin.hide=" + options.hide,
        // The program keeps its own handling of SIGINT, SIGTERM and the like.
        "-Xrs",
    };
    texts.insert(texts.end(), options.vmOptions.begin(), options.vmOptions.end());
    // The options point into the strings of texts, so texts must be complete before this loop and
    // must stay unchanged until the VM has been created.
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not recognize makes the creation fail, so a mistyped -X entry in
    // vmOptions shows up as an error of start.
    args.ignoreUnrecognized = JNI_FALSE;

    // Kept loaded for the life of the process, as the VM it makes.
    void* jvmLibrary = dlopen(JVM_LIBRARY_FILE, RTLD_NOW | RTLD_GLOBAL);
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    CreateVm create = jvmLibrary ? reinterpret_cast<CreateVm>(dlsym(jvmLibrary, "JNI_CreateJavaVM")) : nullptr;
    if (!create) {
        // Covers both a library that did not load and a missing symbol; dlerror describes the
        // latest failure and can return null, hence the file name as the fallback.
        const char* why = dlerror();
        g_error = std::string("cannot load the Java VM library: ") + (why ? why : JVM_LIBRARY_FILE);
        return false;
    }
    JNIEnv* e = nullptr;
    jint rc = create(&g_vm, reinterpret_cast<void**>(&e), &args);
    if (rc != JNI_OK || !e) {
        g_vm = nullptr;
        g_error = "JNI_CreateJavaVM failed with " + std::to_string(rc);
        return false;
    }

    // No Java method is running on this thread, so FindClass searches the system class loader,
    // which means java.class.path as set above.
    g_launcherClass = globalClass(e, "standin/Launcher");
    g_recordClass = globalClass(e, "standin/Record");
    g_configClass = globalClass(e, "standin/Config");
    g_stringClass = globalClass(e, "java/lang/String");
    // The VM itself is running from here on: these failures make start answer false but leave g_vm
    // set.
    if (!g_launcherClass || !g_recordClass || !g_configClass || !g_stringClass) {
        g_error = "stand-in classes not found under " + classes + ": " + takeException(e);
        return false;
    }
    jmethodID startId =
        e->GetStaticMethodID(g_launcherClass, "start", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!startId) {
        g_error = "standin.Launcher.start missing: " + takeException(e);
        return false;
    }
    jstring jlib = newString(e, library);
    jstring jroot = newString(e, g_assetRoot);
    e->CallStaticVoidMethod(g_launcherClass, startId, jlib, jroot);
    // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so the
    // clean-up may come before the check.
    e->DeleteLocalRef(jlib);
    e->DeleteLocalRef(jroot);
    std::string thrown = takeException(e);
    if (!thrown.empty()) {
        g_error = "starting the app failed: " + thrown;
        return false;
    }
    return true;
}

// Calls a static method of a stand-in class that takes and returns nothing or texts.
void callStatic(jclass cls, const char* name, const char* sig, const std::vector<std::string>& texts) {
    JNIEnv* e = env();
    if (!e || !cls) return;
    jmethodID id = e->GetStaticMethodID(cls, name, sig);
    if (!id) {
        takeException(e);
        return;
    }
    std::vector<jvalue> args(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) args[i].l = newString(e, texts[i]);
    e->CallStaticVoidMethodA(cls, id, args.data());
    for (auto& a : args) e->DeleteLocalRef(a.l);
    // An exception from the Java method ends here; the caller gets no sign of it.
    takeException(e);
}

}  // namespace

bool start(const Options& options, std::string* error) {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (!g_tried) {
        g_tried = true;
        g_ok = startLocked(options);
    }
    if (error) *error = g_error;
    return g_ok;
}

bool isStarted() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_ok;
}

std::string assetRoot() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_assetRoot;
}

JavaVM* vm() { return g_vm; }

JNIEnv* env() {
    if (!g_vm) return nullptr;
    JNIEnv* e = nullptr;
    // JNI_EDETACHED means the VM does not know this native thread yet; any other failure, such as
    // an unsupported version, gives null.
    jint rc = g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    if (rc == JNI_EDETACHED) {
        if (g_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return e;
}

void detachCurrentThread() {
    if (g_vm) g_vm->DetachCurrentThread();
}

std::vector<std::string> record() {
    std::vector<std::string> lines;
    JNIEnv* e = env();
    if (!e || !g_recordClass) return lines;
    jmethodID id = e->GetStaticMethodID(g_recordClass, "text", "()Ljava/lang/String;");
    if (!id) {
        takeException(e);
        return lines;
    }
    jstring text = static_cast<jstring>(e->CallStaticObjectMethod(g_recordClass, id));
    takeException(e);
    std::string all = toString(e, text);
    if (text) e->DeleteLocalRef(text);
    if (all.empty()) return lines;
    // getline drops the line ends, and a final line end adds no empty entry: a, newline, b,
    // newline gives two lines.
    std::istringstream in(all);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

void clearRecord() { callStatic(g_recordClass, "clear", "()V", {}); }

bool recorded(const std::string& line) {
    for (const auto& l : record())
        if (l == line) return true;
    return false;
}

std::vector<std::string> recordedWith(const std::string& prefix) {
    std::vector<std::string> out;
    // compare looks at no more than the first prefix.size() characters, so a shorter line does not
    // match and an empty prefix matches every line.
    for (auto& l : record())
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

void setConfig(const std::string& key, const std::string& value) {
    callStatic(g_configClass, "set", "(Ljava/lang/String;Ljava/lang/String;)V", {key, value});
}

void removeConfig(const std::string& key) {
    JNIEnv* e = env();
    if (!e || !g_configClass) return;
    jmethodID id = e->GetStaticMethodID(g_configClass, "set", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!id) {
        takeException(e);
        return;
    }
    jstring jkey = newString(e, key);
    // The value is a Java null, which callStatic cannot pass on purpose, as it turns its texts
    // into string objects.
    e->CallStaticVoidMethod(g_configClass, id, jkey, static_cast<jstring>(nullptr));
    e->DeleteLocalRef(jkey);
    takeException(e);
}

void reloadConfig() { callStatic(g_configClass, "reload", "()V", {}); }

bool hide(const std::string& list) {
    JNIEnv* e = env();
    if (!e || !g_launcherClass) return false;
    jmethodID id = e->GetStaticMethodID(g_launcherClass, "hide", "(Ljava/lang/String;)V");
    if (!id) {
        takeException(e);
        return false;
    }
    jstring jlist = newString(e, list);
    e->CallStaticVoidMethod(g_launcherClass, id, jlist);
    e->DeleteLocalRef(jlist);
    return takeException(e).empty();
}

jclass findClass(const char* name) {
    JNIEnv* e = env();
    if (!e) return nullptr;
    jclass c = e->FindClass(name);
    if (!c) takeException(e);
    return c;
}

std::string takeException(JNIEnv* e) {
    if (!e || !e->ExceptionCheck()) return "";
    jthrowable t = e->ExceptionOccurred();
    // Cleared before the text is fetched, since FindClass, GetMethodID and the call below must not
    // run with an exception pending.
    e->ExceptionClear();
    std::string text = "(exception)";
    jclass objectClass = e->FindClass("java/lang/Object");
    if (objectClass) {
        jmethodID toStringId = e->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        if (toStringId) {
            // The id comes from Object, but the call is virtual, so the exception's own toString
            // runs; should that throw as well, the text stays "(exception)".
            jstring s = static_cast<jstring>(e->CallObjectMethod(t, toStringId));
            if (e->ExceptionCheck()) {
                e->ExceptionClear();
            } else if (s) {
                text = toString(e, s);
                e->DeleteLocalRef(s);
            }
        }
        e->DeleteLocalRef(objectClass);
    } else {
        e->ExceptionClear();
    }
    e->DeleteLocalRef(t);
    return text;
}

jstring newString(JNIEnv* e, const std::string& utf8) {
    if (!e || !g_stringClass) return nullptr;
    jbyteArray bytes = e->NewByteArray(static_cast<jsize>(utf8.size()));
    if (!bytes) {
        e->ExceptionClear();
        return nullptr;
    }
    e->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                          reinterpret_cast<const jbyte*>(utf8.data()));
    // NewStringUTF reads modified UTF-8, which has no four-byte characters, so the text goes
    // through String(byte[], charset) instead. It is fine for the charset name, which is plain
    // ASCII.
    jmethodID ctor = e->GetMethodID(g_stringClass, "<init>", "([BLjava/lang/String;)V");
    jstring charset = e->NewStringUTF("UTF-8");
    jstring s = static_cast<jstring>(e->NewObject(g_stringClass, ctor, bytes, charset));
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        s = nullptr;
    }
    e->DeleteLocalRef(charset);
    e->DeleteLocalRef(bytes);
    return s;
}

std::string toString(JNIEnv* e, jstring text) {
    if (!e || !text) return "";
    if (!g_stringClass) {
        // Before the start found java.lang.String: the VM's own form is close enough for a message.
        const char* chars = e->GetStringUTFChars(text, nullptr);
        std::string out = chars ? chars : "";
        if (chars) e->ReleaseStringUTFChars(text, chars);
        return out;
    }
    jmethodID getBytes = e->GetMethodID(g_stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = e->NewStringUTF("UTF-8");
    jbyteArray bytes = static_cast<jbyteArray>(e->CallObjectMethod(text, getBytes, charset));
    e->DeleteLocalRef(charset);
    if (e->ExceptionCheck() || !bytes) {
        e->ExceptionClear();
        return "";
    }
    jsize n = e->GetArrayLength(bytes);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) e->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(&out[0]));
    e->DeleteLocalRef(bytes);
    return out;
}

}  // namespace jvm
