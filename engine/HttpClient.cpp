#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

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

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Result*>(user);
    size_t n = size * count;
    if (r->header.size() + n > 1024 * 1024) return 0;
    r->header.insert(r->header.end(), data, data + n);
    return n;
}

Result perform(const Job& job, HttpClient::Shared* shared) {
    Result r;
    if (job.type != HttpRequest::Type::GET) {
        r.error = "only GET requests are served";
        return r;
    }
    if (job.url.empty()) {
        r.error = "empty address";
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const auto& h : job.headers) headers = curl_slist_append(headers, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Addresses come from servers' data: nothing but the web's own schemes, also after a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &r);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_add_handle(shared->multi, curl) == CURLM_OK) {
        int running = 1;
        while (running && !shared->abort.load()) {
            if (curl_multi_perform(shared->multi, &running) != CURLM_OK) break;
            if (running) curl_multi_poll(shared->multi, nullptr, 0, 1000, nullptr);
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(shared->multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) rc = msg->data.result;
        curl_multi_remove_handle(shared->multi, curl);
    }
    if (shared->abort.load()) {
        std::snprintf(errorText, sizeof errorText, "abandoned");
        rc = CURLE_ABORTED_BY_CALLBACK;
    }
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        r.code = -1;
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
        if (r.tooLarge) r.error = "response too large";
        r.body.clear();
        return r;
    }
    r.code = code;
    r.succeed = code >= 200 && code <= 299;
    if (!r.succeed) r.error = "HTTP status " + std::to_string(code);
    return r;
}

}  // namespace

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
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_shared->multi = curl_multi_init();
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
                if (shared->stopping) return;
                job = std::move(shared->queue.front());
                shared->queue.pop_front();
            }
            auto result = std::make_shared<Result>(perform(job, shared.get()));
            HttpRequest* request = job.request;
            // Every job taken is handed back so that its request is released on the main thread.
            shared->scheduler->performFunctionInMainThread([shared, self, request, result] {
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
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    if (m_shared->multi) curl_multi_wakeup(m_shared->multi);
    if (m_worker.joinable()) m_worker.join();
    if (m_shared->multi) curl_multi_cleanup(m_shared->multi);
    m_shared->multi = nullptr;
    // Requests that never started: no callback, and the client's reference goes.
    for (Job& job : m_shared->queue) job.request->release();
    m_shared->queue.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    Job job;
    job.request = request;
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
