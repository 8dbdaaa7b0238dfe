#pragma once
// Calls of static Java methods of the app's classes in one line each: the method is looked up
// through CVykJniHelper, the arguments are turned into Java values (texts as Java strings, a
// null text as ""), the method is called and every local reference is released. Each call
// answers whether the method was found; a result is only written when the call returned one
// (a Java exception is cleared and leaves the caller's default in place).
#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/CVykJniHelper.h"
#include "common/JavaMethods.h"

class CVykJniCall {
public:
    template <typename... Args>
    static bool callStaticVoid(const char* className, const char* method, const char* signature,
                               const Args&... args) {
        VykJniMethodInfo_ info;
        if (!CVykJniHelper::getStaticMethodInfo(info, className, method, signature)) return false;
        Arguments a(info.env);
        a.add(args...);
        info.env->CallStaticVoidMethodA(info.classID, info.methodID, a.values());
        finish(info);
        return true;
    }

    template <typename... Args>
    static bool callStaticBool(bool& out, const char* className, const char* method,
                               const char* signature, const Args&... args) {
        VykJniMethodInfo_ info;
        if (!CVykJniHelper::getStaticMethodInfo(info, className, method, signature)) return false;
        Arguments a(info.env);
        a.add(args...);
        jboolean r = info.env->CallStaticBooleanMethodA(info.classID, info.methodID, a.values());
        if (!finish(info)) out = (r == JNI_TRUE);
        return true;
    }

    template <typename... Args>
    static bool callStaticInt(int& out, const char* className, const char* method, const char* signature,
                              const Args&... args) {
        VykJniMethodInfo_ info;
        if (!CVykJniHelper::getStaticMethodInfo(info, className, method, signature)) return false;
        Arguments a(info.env);
        a.add(args...);
        jint r = info.env->CallStaticIntMethodA(info.classID, info.methodID, a.values());
        if (!finish(info)) out = r;
        return true;
    }

    template <typename... Args>
    static bool callStaticString(std::string& out, const char* className, const char* method,
                                 const char* signature, const Args&... args) {
        VykJniMethodInfo_ info;
        if (!CVykJniHelper::getStaticMethodInfo(info, className, method, signature)) return false;
        Arguments a(info.env);
        a.add(args...);
        auto r = static_cast<jstring>(info.env->CallStaticObjectMethodA(info.classID, info.methodID, a.values()));
        JNIEnv* env = info.env;
        if (!finish(info)) out = CVykJniHelper::jstring2string(r);
        if (r) env->DeleteLocalRef(r);
        return true;
    }

    using JavaMethod = quenzil::common::android::JavaMethod;

    // The same calls by an entry of the app's method list.
    template <typename... Args>
    static bool callStaticVoid(const JavaMethod& m, const Args&... args) {
        return callStaticVoid(m.className, m.name, m.signature, args...);
    }
    template <typename... Args>
    static bool callStaticBool(bool& out, const JavaMethod& m, const Args&... args) {
        return callStaticBool(out, m.className, m.name, m.signature, args...);
    }
    template <typename... Args>
    static bool callStaticInt(int& out, const JavaMethod& m, const Args&... args) {
        return callStaticInt(out, m.className, m.name, m.signature, args...);
    }
    template <typename... Args>
    static bool callStaticString(std::string& out, const JavaMethod& m, const Args&... args) {
        return callStaticString(out, m.className, m.name, m.signature, args...);
    }

    // A static text field; false when the class or the field is missing.
    static bool getStaticStringField(std::string& out, const char* className, const char* field);

    // A Java string of a UTF-8 text (null taken as ""); a local reference, or null on failure.
    static jstring newString(JNIEnv* env, const char* utf8);

private:
    class Arguments {
    public:
        explicit Arguments(JNIEnv* env) : m_env(env) {}
        ~Arguments() {
            for (jobject o : m_locals) m_env->DeleteLocalRef(o);
        }
        Arguments(const Arguments&) = delete;
        Arguments& operator=(const Arguments&) = delete;

        void add() {}
        template <typename First, typename... Rest>
        void add(const First& first, const Rest&... rest) {
            put(first);
            add(rest...);
        }
        const jvalue* values() const { return m_values.empty() ? nullptr : m_values.data(); }

    private:
        void put(const char* text) {
            jvalue v;
            v.l = newString(m_env, text);
            if (v.l) m_locals.push_back(v.l);
            m_values.push_back(v);
        }
        void put(const std::string& text) { put(text.c_str()); }
        void put(bool b) {
            jvalue v;
            v.z = b ? JNI_TRUE : JNI_FALSE;
            m_values.push_back(v);
        }
        void put(int i) {
            jvalue v;
            v.i = i;
            m_values.push_back(v);
        }
        void put(double d) {
            jvalue v;
            v.d = d;
            m_values.push_back(v);
        }
        // A null object (the context argument of some calls).
        void put(std::nullptr_t) {
            jvalue v;
            v.l = nullptr;
            m_values.push_back(v);
        }

        JNIEnv* m_env;
        std::vector<jvalue> m_values;
        std::vector<jobject> m_locals;
    };

    // Releases the class reference; true when the call threw (the exception is cleared).
    static bool finish(VykJniMethodInfo_& info);
};
