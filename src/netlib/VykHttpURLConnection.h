#pragma once
// The working object of one HTTP request: the app's Java connection (held by a global
// reference) and the static methods of the Java class that drive it. Each method is looked
// up through the JNI helper, so any thread may use a connection; a method that cannot be
// found skips its step and answers a fixed default. One thread uses a connection.
#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

class VykHttpURLConnection {
public:
    VykHttpURLConnection();
    ~VykHttpURLConnection();
    VykHttpURLConnection(const VykHttpURLConnection&) = delete;
    VykHttpURLConnection& operator=(const VykHttpURLConnection&) = delete;

    // Opens the Java connection for url; false without a VM, without the method or when
    // Java could not make one.
    bool init(const std::string& url);
    // Each wait for data and the connect.
    void setReadAndConnectTimeout(int readMs, int connectMs);
    // The whole request, from now.
    void setRequestTimeLimit(int limitMs);
    // A longer body fails the request.
    void setMaxContentLength(int64_t maxBytes);
    void addRequestHeader(const std::string& name, const std::string& value);
    void setRequestMethod(const std::string& method);
    // 0 when connected (also when the method is missing), else -1.
    int connect();
    // The status code; -1 when no valid answer came, 0 when the method is missing.
    int getResponseCode();
    std::string getResponseHeaders();
    // False when the header is absent (or the method missing).
    bool getResponseHeaderByKey(const char* key, std::string* value);
    // -1 when absent.
    int getResponseHeaderByKeyInt(const char* key);

    enum class Content { Read, Missing, Failed };
    // Read: *body holds the whole content. Failed: the body could not be read whole.
    Content getResponseContent(std::vector<char>* body);
    std::string getResponseMessage();
    void disconnect();
    // Any thread, while another uses the connection: its socket closes and its calls answer at
    // once.
    void cancel();
    // Drops the Java connection (done by the destructor too).
    void release();

private:
    jobject m_connection;
    std::string m_method;
    std::string m_url;
};
