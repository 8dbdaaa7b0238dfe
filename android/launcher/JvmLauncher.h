#pragma once
// The JVM launcher: starts a Java VM with the stand-in Java part (android/java), has the VM load
// libgame.so by its path as the app does (so JNI_OnLoad runs and the natives resolve), and hands
// the activity's context over. Used by the desktop host and the VM tests. One VM per process
// (a VM cannot be started twice in one process).
//
// Besides it reads back what the Java part recorded, changes its configuration at run time and
// can leave classes or methods out of the app's class loader, so that the library meets a class
// or a method that is really missing.
#include <jni.h>

#include <string>
#include <vector>

namespace jvm {

struct Options {
    std::string classesDir;   // compiled stand-in classes; empty: the build's
    std::string libraryPath;  // the library to load; empty: the build's libgame.so
    std::string configFile;   // properties the Java part answers from; empty: android/config/default.properties
    // What the app's class loader leaves out from the start: "pkg.Class" or "pkg.Class.method"
    // entries ('/' or '.' between the words), separated by commas or blanks.
    std::string hide;
    std::string assetRoot;            // the assets' folder handed to the engine; empty: the build's res/
    std::vector<std::string> vmOptions;  // further VM options, e.g. "-Xcheck:jni"
};

// Starts the VM, loads the library through it and hands the context over. A later call does
// nothing and answers the first call's result. On failure the reason is in *error when given.
bool start(const Options& options = Options(), std::string* error = nullptr);
bool isStarted();
// The assets' folder that the start handed over.
std::string assetRoot();
JavaVM* vm();
// The calling thread's environment; a thread that is not attached yet is attached (it stays
// attached until it exits through the library's helpers, or calls detachCurrentThread).
JNIEnv* env();
void detachCurrentThread();

// ---- what the Java part was asked (see android/java/standin/Record.java for the line format) ----
std::vector<std::string> record();
void clearRecord();
// True when some line equals `line`.
bool recorded(const std::string& line);
// The lines that start with `prefix` ("GameActHelper.openUrl(").
std::vector<std::string> recordedWith(const std::string& prefix);

// ---- the Java part's configuration (keys in android/config/default.properties) ----
void setConfig(const std::string& key, const std::string& value);
void removeConfig(const std::string& key);
// Back to the file's values.
void reloadConfig();

// Replaces the app's class loader by one that leaves out what `list` names ("" leaves nothing
// out) and hands the context over again. Call it while no other thread uses Java.
bool hide(const std::string& list);

// ---- small helpers for tests ----
// A class of the class path (the stand-in classes themselves, never hidden); a local reference.
jclass findClass(const char* name);
// The pending exception's text ("" when none); the exception is cleared.
std::string takeException(JNIEnv* env);
// Java text <-> UTF-8 (through the VM's own encoder, so that any character survives).
jstring newString(JNIEnv* env, const std::string& utf8);
std::string toString(JNIEnv* env, jstring text);

}  // namespace jvm
