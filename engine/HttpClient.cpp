/*
 * Runs queued GET requests one after another on a worker thread through a libcurl loaded at run
 * time, and delivers each outcome on the main thread. send copies a request into a Job and queues
 * it under the mutex. The worker takes the job, perform drives the transfer into a Result, and a
 * closure given to the scheduler turns that into an HttpResponse for the callback. Both threads
 * hold Shared by shared pointer, so closures still waiting in the scheduler outlive the client.
 * Teardown must stop and join the worker before it frees the multi handle and the leftover jobs.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <type_traits>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

// libcurl is opened on the client's first use, not at start-up: few runs fetch a picture, and the
// library with what it pulls in is about a third of the shared objects the app would load.
struct CurlLibrary {
    // decltype takes each signature from curl's header without evaluating the name, so the table
    // creates no link-time dependency on the library.
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

// Null when the library or one of its calls is missing (logged once).
const CurlLibrary* curlLibrary() {
    // A local static is initialised once even when threads race, so a failed load is remembered
    // and not tried again, and global_init runs once before any other curl call.
    static const CurlLibrary* library = []() -> const CurlLibrary* {
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            log("HttpClient: cannot open libcurl (%s); requests fail", dlerror());
            return nullptr;
        }
        static CurlLibrary c;
        bool complete = true;
        // The cast takes its type from the field, so the compiler cannot notice a name string that
        // belongs to another function; field and string must be kept in step. One failed lookup
        // makes the whole table unusable.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            complete = complete && fn;
        };
        find(c.global_init, "curl_global_init");
        find(c.easy_init, "curl_easy_init");
        find(c.easy_setopt, "curl_easy_setopt");
        find(c.easy_getinfo, "curl_easy_getinfo");
        find(c.easy_cleanup, "curl_easy_cleanup");
        find(c.easy_strerror, "curl_easy_strerror");
        find(c.slist_append, "curl_slist_append");
        find(c.slist_free_all, "curl_slist_free_all");
        find(c.multi_init, "curl_multi_init");
        find(c.multi_add_handle, "curl_multi_add_handle");
        find(c.multi_remove_handle, "curl_multi_remove_handle");
        find(c.multi_perform, "curl_multi_perform");
        find(c.multi_poll, "curl_multi_poll");
        find(c.multi_info_read, "curl_multi_info_read");
        find(c.multi_wakeup, "curl_multi_wakeup");
        find(c.multi_cleanup, "curl_multi_cleanup");
        if (!complete) {
            log("HttpClient: libcurl lacks a call this client uses; requests fail");
            return nullptr;
        }
        c.global_init(CURL_GLOBAL_DEFAULT);
        return &c;
    }();
    return library;
}

// What the worker needs of a request, copied on the main thread so the worker never reads the
// request object itself.
struct Job {
    HttpRequest* request = nullptr;  // the client's reference; released on the main thread only
    HttpRequest::Type type = HttpRequest::Type::UNKNOWN;
    std::string url;
    std::vector<std::string> headers;
    int connectTimeout = 30;
    int readTimeout = 60;
};

// Filled by the worker alone, then read on the main thread once perform has returned. A code of -1
// means that no usable HTTP status was obtained.
struct Result {
    bool succeed = false;
    long code = -1;
    std::vector<char> body;
    std::vector<char> header;
    std::string error;
    bool tooLarge = false;
};

std::unique_ptr<HttpClient>& instanceSlot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

}  // namespace

// The mutex guards queue and stopping; the atomics are read without it. scheduler and multi need
// no lock because they are set before the worker starts, and multi is cleared only after it has
// been joined.
struct HttpClient::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    bool stopping = false;
    // Cleared when the client goes; answers still queued for the main thread are then dropped.
    std::atomic<bool> alive{true};
    std::atomic<bool> abort{false};
    Scheduler* scheduler = nullptr;
    // The worker's transfer engine; the client wakes it to abandon a transfer at once.
    CURLM* multi = nullptr;
};

namespace {

// curl may call this many times for one body. The limit is tested before the copy: with 67,108,000
// bytes held, a chunk of 1,000 would pass 67,108,864 and is refused, while a body of exactly the
// limit is accepted.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Result*>(user);
    size_t n = size * count;
    if (r->body.size() + n > HttpClient::kMaxBodySize) {
        r->tooLarge = true;
        return 0;  // aborts the transfer
    }
    r->body.insert(r->body.end(), data, data + n);
    return n;
}

// Header lines of every response in a redirect chain collect here, up to 1 MiB in total. Returning
// less than was offered makes curl fail the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Result*>(user);
    size_t n = size * count;
    if (r->header.size() + n > 1024 * 1024) return 0;
    r->header.insert(r->header.end(), data, data + n);
    return n;
}

Result perform(const Job& job, HttpClient::Shared* shared) {
    Result r;
    // Refusals are made here and not in send, so the caller hears of them through the same
    // callback as other failures.
    if (job.type != HttpRequest::Type::GET) {
        r.error = "only GET requests are served";
        return r;
    }
    if (job.url.empty()) {
        r.error = "empty address";
        return r;
    }
    const CurlLibrary* lib = curlLibrary();
    CURL* curl = lib && shared->multi ? lib->easy_init() : nullptr;
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& h : job.headers) headers = lib->slist_append(headers, h.c_str());
    lib->easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Addresses come from servers' data: nothing but the web's own schemes, also after a redirect.
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Option values pass through a variadic function, so numbers must really be long; a plain int
    // could be misread there.
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for time-outs, which do not mix with a process that has
    // several threads.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    // This bounds the whole transfer, connecting included: with 60 seconds, a connection that took
    // 20 leaves 40 for the answer. Zero means no limit.
    lib->easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &r);
    lib->easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    lib->easy_setopt(curl, CURLOPT_HEADERDATA, &r);
    if (headers) lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    // Starts as a failure, so that a handle that could not be added, or a loop left early, is not
    // taken for a success.
    CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
    if (lib->multi_add_handle(shared->multi, curl) == CURLM_OK) {
        int running = 1;
        while (running && !shared->abort.load()) {
            if (lib->multi_perform(shared->multi, &running) != CURLM_OK) break;
            // Sleeps until a socket is ready, a second has passed or multi_wakeup is called. The
            // abort flag is therefore noticed within about a second even without a wake-up.
            if (running) lib->multi_poll(shared->multi, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        // The result must be read before the handle is removed, since removal discards its pending
        // message.
        while (CURLMsg* msg = lib->multi_info_read(shared->multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) rc = msg->data.result;
        lib->multi_remove_handle(shared->multi, curl);
    }
    // Abandonment wins even over a transfer that has just finished.
    if (shared->abort.load()) {
        std::snprintf(errorText, sizeof errorText, "abandoned");
        rc = CURLE_ABORTED_BY_CALLBACK;
    }
    long code = 0;
    // The status lives in the easy handle and must be fetched before the clean-up; the header list
    // may be freed only now that the transfer no longer uses it.
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    lib->slist_free_all(headers);
    lib->easy_cleanup(curl);

    if (rc != CURLE_OK) {
        r.code = -1;
        // curl's detailed text is preferred, and the generic one for the code fills in when the
        // buffer stayed empty. An oversized body replaces both, as curl would only report a write
        // error.
        r.error = errorText[0] ? errorText : lib->easy_strerror(rc);
        if (r.tooLarge) r.error = "response too large";
        r.body.clear();
        return r;
    }
    r.code = code;
    // A 404 is a completed transfer: code is 404, succeed is false, and the body and headers are
    // kept for the callback.
    r.succeed = code >= 200 && code <= 299;
    if (!r.succeed) r.error = "HTTP status " + std::to_string(code);
    return r;
}

}  // namespace

// The reference keeps the request, with its tag and user data, readable for as long as someone
// holds the response.
HttpResponse::HttpResponse(HttpRequest* request) : m_request(request) {
    if (m_request) m_request->retain();
}

HttpResponse::~HttpResponse() {
    if (m_request) m_request->release();
}

HttpClient* HttpClient::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new (std::nothrow) HttpClient());
    return slot.get();
}

void HttpClient::destroyInstance() { instanceSlot().reset(); }

HttpClient::HttpClient() : m_shared(std::make_shared<Shared>()) {
    // Without the library multi stays null; the worker still runs, and perform answers each GET
    // that has an address with "cannot start a transfer".
    if (const CurlLibrary* lib = curlLibrary()) m_shared->multi = lib->multi_init();
    // Made here, on the main thread, so the director knows which thread that is.
    m_shared->scheduler = Director::getInstance()->getScheduler();

    std::shared_ptr<Shared> shared = m_shared;
    HttpClient* self = this;
    m_worker = std::thread([shared, self] {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
                // Stopping is tested before the queue is touched, so waiting jobs stay there for
                // the destructor to release.
                if (shared->stopping) return;
                job = std::move(shared->queue.front());
                shared->queue.pop_front();
            }
            // Held by shared pointer so that copying the closure does not copy the body.
            auto result = std::make_shared<Result>(perform(job, shared.get()));
            HttpRequest* request = job.request;
            // Every job taken is handed back so that its request is released on the main thread.
            shared->scheduler->performFunctionInMainThread([shared, self, request, result] {
                // The flag is cleared in the destructor, on the same thread that runs this
                // closure, so self cannot go away between the test and the callback.
                if (shared->alive.load()) {
                    if (auto* response = new (std::nothrow) HttpResponse(request)) {
                        response->setSucceed(result->succeed);
                        response->setResponseCode(result->code);
                        response->setResponseData(std::move(result->body));
                        response->setResponseHeader(std::move(result->header));
                        response->setErrorBuffer(result->error);
                        const HttpRequestCallback& callback = request->getResponseCallback();
                        if (callback) callback(self, response);
                        response->release();
                    }
                }
                request->release();
            });
        }
    });
}

HttpClient::~HttpClient() {
    m_shared->alive.store(false);
    m_shared->abort.store(true);
    {
        // Set under the mutex, or the worker could test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    // Cuts short a poll in progress; abort is already set, so the transfer loop ends on its next
    // test. The handle can be freed only after the join, because the worker uses it until then.
    if (m_shared->multi) curlLibrary()->multi_wakeup(m_shared->multi);
    if (m_worker.joinable()) m_worker.join();
    if (m_shared->multi) curlLibrary()->multi_cleanup(m_shared->multi);
    m_shared->multi = nullptr;
    // Requests that never started: no callback, and the client's reference goes.
    for (Job& job : m_shared->queue) job.request->release();
    m_shared->queue.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // This reference is given up once: by the main-thread closure if the worker took the job, else
    // by the destructor.
    request->retain();
    Job job;
    job.request = request;
    // Changing these fields after send does not affect the queued transfer, but the callback is
    // read from the request only when the answer is delivered.
    job.type = request->getRequestType();
    job.url = request->getUrl();
    job.headers = request->getHeaders();
    job.connectTimeout = m_connectTimeout.load();
    job.readTimeout = m_readTimeout.load();
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->queue.push_back(std::move(job));
    }
    m_shared->wake.notify_one();
}

}  // namespace engine
