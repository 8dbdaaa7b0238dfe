/*
 * Drives one Java HTTP connection through static Java methods that take the connection as an
 * argument. init makes the connection and keeps it as a global reference; without one, the other
 * calls return their fallback before reaching Java. A typical call has find resolve class and
 * method, makes the Java call, and lets finish clear an exception and drop the class reference.
 * Callers run init first, then set limits, method and headers, then connect and read the answer.
 */
#include "netlib/VykHttpURLConnection.h"

#include "common/CVykJniCall.h"
#include "common/CVykJniHelper.h"

namespace {

const char kClass[] = "com/quenzil/common/net/VYKHttpURLConnection";

// The env, classID and methodID in info are used only after this returned true, and each such
// success is paired with one finish. A caller that gets false returns without calling finish.
bool find(VykJniMethodInfo_& info, const char* method, const char* signature)
{
    return CVykJniHelper::getStaticMethodInfo(info, kClass, method, signature);
}

// Releases the class reference; true when the call threw (the exception is cleared).
bool finish(VykJniMethodInfo_& info)
{
    // A pending exception forbids most further JNI calls, so it is cleared here before callers
    // create, read or convert anything. References are deleted by hand because a native thread
    // that stays attached has no return to Java that would free them.
    bool thrown = info.env->ExceptionCheck() == JNI_TRUE;
    if (thrown)
        info.env->ExceptionClear();
    info.env->DeleteLocalRef(info.classID);
    info.classID = nullptr;
    return thrown;
}

// Copies a returned Java text and releases it at once.
std::string takeString(JNIEnv* env, jobject text, bool* wasNull = nullptr)
{
    // The text alone cannot tell a null from an empty Java string, as both give ""; wasNull keeps
    // them apart.
    if (wasNull)
        *wasNull = text == nullptr;
    if (!text)
        return "";
    std::string out = CVykJniHelper::jstring2string(static_cast<jstring>(text));
    env->DeleteLocalRef(text);
    return out;
}

}  // namespace

VykHttpURLConnection::VykHttpURLConnection() : m_connection(nullptr) {}

VykHttpURLConnection::~VykHttpURLConnection()
{
    release();
}

bool VykHttpURLConnection::init(const std::string& url)
{
    // An earlier connection is dropped first, so a failed init leaves none rather than the old
    // one.
    release();
    m_url = url;
    VykJniMethodInfo_ info;
    if (!find(info, "createHttpURLConnection", "(Ljava/lang/String;)Ljava/net/HttpURLConnection;"))
        return false;
    jstring jurl = CVykJniCall::newString(info.env, url.c_str());
    // Without the Java text the call is skipped, but finish still has to run to release the class
    // reference.
    jobject local = jurl ? info.env->CallStaticObjectMethod(info.classID, info.methodID, jurl) : nullptr;
    bool thrown = finish(info);
    if (jurl)
        info.env->DeleteLocalRef(jurl);
    // The local reference belongs to this thread and call; the global one stays valid between
    // calls and on other threads. NewGlobalRef comes after finish because it must not run with an
    // exception pending.
    if (local && !thrown)
        m_connection = info.env->NewGlobalRef(local);
    if (local)
        info.env->DeleteLocalRef(local);
    return m_connection != nullptr;
}

void VykHttpURLConnection::setReadAndConnectTimeout(int readMs, int connectMs)
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "setReadAndConnectTimeout", "(Ljava/net/HttpURLConnection;II)V"))
        return;
    // Variadic JNI arguments are not checked against the signature; the casts keep them in step
    // with "II".
    info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection, static_cast<jint>(readMs),
                                   static_cast<jint>(connectMs));
    finish(info);
}

void VykHttpURLConnection::setRequestTimeLimit(int limitMs)
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "setRequestTimeLimit", "(Ljava/net/HttpURLConnection;I)V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection, static_cast<jint>(limitMs));
    finish(info);
}

void VykHttpURLConnection::cancel()
{
    // The one method meant to run beside another thread's call. It reads m_connection without a
    // lock, so the object must not be released or initialised again meanwhile.
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "cancel", "(Ljava/net/HttpURLConnection;)V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection);
    finish(info);
}

void VykHttpURLConnection::setMaxContentLength(int64_t maxBytes)
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "setMaxContentLength", "(Ljava/net/HttpURLConnection;J)V"))
        return;
    // "J" takes a 64-bit argument, so the value must be passed as a jlong.
    info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection, static_cast<jlong>(maxBytes));
    finish(info);
}

void VykHttpURLConnection::addRequestHeader(const std::string& name, const std::string& value)
{
    VykJniMethodInfo_ info;
    if (!m_connection ||
        !find(info, "addRequestHeader", "(Ljava/net/HttpURLConnection;Ljava/lang/String;Ljava/lang/String;)V"))
        return;
    jstring jname = CVykJniCall::newString(info.env, name.c_str());
    jstring jvalue = CVykJniCall::newString(info.env, value.c_str());
    // Both texts are needed; if either could not be made, the header is left out and only the
    // clean-up runs.
    if (jname && jvalue)
        info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection, jname, jvalue);
    finish(info);
    if (jname)
        info.env->DeleteLocalRef(jname);
    if (jvalue)
        info.env->DeleteLocalRef(jvalue);
}

void VykHttpURLConnection::setRequestMethod(const std::string& method)
{
    // Remembered even when there is no connection to apply it to.
    m_method = method;
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "setRequestMethod", "(Ljava/net/HttpURLConnection;Ljava/lang/String;)V"))
        return;
    jstring jmethod = CVykJniCall::newString(info.env, method.c_str());
    if (jmethod)
        info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection, jmethod);
    finish(info);
    if (jmethod)
        info.env->DeleteLocalRef(jmethod);
}

int VykHttpURLConnection::connect()
{
    VykJniMethodInfo_ info;
    // No connection is an error, while a missing Java method below counts as success, so that the
    // caller goes on with the request.
    if (!m_connection)
        return -1;
    if (!find(info, "connect", "(Ljava/net/HttpURLConnection;)I"))
        return 0;
    jint result = info.env->CallStaticIntMethod(info.classID, info.methodID, m_connection);
    if (finish(info))
        return -1;
    // Every non-zero Java result is folded into -1.
    return result == 0 ? 0 : -1;
}

int VykHttpURLConnection::getResponseCode()
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "getResponseCode", "(Ljava/net/HttpURLConnection;)I"))
        return 0;
    jint code = info.env->CallStaticIntMethod(info.classID, info.methodID, m_connection);
    // After an exception the returned number has no meaning, so it is replaced by -1.
    return finish(info) ? -1 : code;
}

std::string VykHttpURLConnection::getResponseHeaders()
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "getResponseHeaders", "(Ljava/net/HttpURLConnection;)Ljava/lang/String;"))
        return "";
    jobject text = info.env->CallStaticObjectMethod(info.classID, info.methodID, m_connection);
    JNIEnv* env = info.env;
    // A call that threw has no usable result; dropping it here makes takeString answer "".
    if (finish(info))
        text = nullptr;
    return takeString(env, text);
}

bool VykHttpURLConnection::getResponseHeaderByKey(const char* key, std::string* value)
{
    VykJniMethodInfo_ info;
    if (!m_connection || !key ||
        !find(info, "getResponseHeaderByKey", "(Ljava/net/HttpURLConnection;Ljava/lang/String;)Ljava/lang/String;"))
        return false;
    JNIEnv* env = info.env;
    jstring jkey = CVykJniCall::newString(env, key);
    jobject text = jkey ? env->CallStaticObjectMethod(info.classID, info.methodID, m_connection, jkey) : nullptr;
    if (finish(info))
        text = nullptr;
    if (jkey)
        env->DeleteLocalRef(jkey);
    // A header that is present but empty gives "" and true; an absent one gives "" and false. The
    // early return above leaves *value as it was.
    bool wasNull = true;
    std::string out = takeString(env, text, &wasNull);
    if (value)
        *value = out;
    return !wasNull;
}

int VykHttpURLConnection::getResponseHeaderByKeyInt(const char* key)
{
    VykJniMethodInfo_ info;
    if (!m_connection || !key ||
        !find(info, "getResponseHeaderByKeyInt", "(Ljava/net/HttpURLConnection;Ljava/lang/String;)I"))
        return -1;
    JNIEnv* env = info.env;
    jstring jkey = CVykJniCall::newString(env, key);
    // The same -1 stands for a key text that could not be made and for a call that threw.
    jint value = jkey ? env->CallStaticIntMethod(info.classID, info.methodID, m_connection, jkey) : -1;
    if (finish(info))
        value = -1;
    if (jkey)
        env->DeleteLocalRef(jkey);
    return value;
}

VykHttpURLConnection::Content VykHttpURLConnection::getResponseContent(std::vector<char>* body)
{
    VykJniMethodInfo_ info;
    // The two early answers differ: Failed without a connection, Missing when only the Java method
    // is lacking.
    if (!m_connection)
        return Content::Failed;
    if (!find(info, "getResponseContent", "(Ljava/net/HttpURLConnection;)[B"))
        return Content::Missing;
    JNIEnv* env = info.env;
    auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(info.classID, info.methodID, m_connection));
    bool thrown = finish(info);
    // A null array means failure; an empty array is a valid body of zero bytes and ends as Read.
    if (thrown || !bytes) {
        if (bytes)
            env->DeleteLocalRef(bytes);
        return Content::Failed;
    }
    jsize n = env->GetArrayLength(bytes);
    std::vector<char> out(static_cast<size_t>(n));
    // The bytes are copied out, so the Java array can be released at once and nothing stays
    // pinned.
    if (n > 0)
        env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    // Swapping hands over the bytes without a second copy and replaces whatever *body held. On
    // Missing or Failed *body is not touched.
    if (body)
        body->swap(out);
    return Content::Read;
}

std::string VykHttpURLConnection::getResponseMessage()
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "getResponseMessage", "(Ljava/net/HttpURLConnection;)Ljava/lang/String;"))
        return "";
    jobject text = info.env->CallStaticObjectMethod(info.classID, info.methodID, m_connection);
    JNIEnv* env = info.env;
    if (finish(info))
        text = nullptr;
    return takeString(env, text);
}

// Ends the Java connection but keeps the global reference, which release drops.
void VykHttpURLConnection::disconnect()
{
    VykJniMethodInfo_ info;
    if (!m_connection || !find(info, "disconnect", "(Ljava/net/HttpURLConnection;)V"))
        return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, m_connection);
    finish(info);
}

void VykHttpURLConnection::release()
{
    // Makes repeated calls harmless, as when the destructor follows an explicit release.
    if (!m_connection)
        return;
    JNIEnv* env = CVykJniHelper::getEnv();
    if (env)
        env->DeleteGlobalRef(m_connection);
    // Cleared so that later calls stop at their own check and do not use a deleted reference.
    m_connection = nullptr;
}
