#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/RunLoop.h"

namespace hv {

namespace {

std::atomic<double> gConnectTimeout{10.0};
std::atomic<double> gTotalTimeout{30.0};

long toMillis(Seconds s) { return s.count() <= 0 ? 0L : std::max(1L, static_cast<long>(s.count() * 1000.0)); }

// Header text may come from the server (a token, say); a line break in it would
// start a header of its own.
std::string headerSafe(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

HttpError makeError(HttpError::Kind kind, std::string description, std::optional<HttpResponse> response = {}) {
    HttpError e;
    e.kind = kind;
    e.description = std::move(description);
    e.response = std::move(response);
    return e;
}

HttpResult failed(HttpError error) {
    HttpResult r;
    r.response = error.response;
    r.error = std::move(error);
    return r;
}

// One request while the I/O thread owns it. Everything here is touched only by
// that thread once the transfer has been handed over.
struct Transfer {
    RequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::string url;
    std::string body;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::optional<std::filesystem::path> destination;
    std::filesystem::path tempPath;
    FILE* file = nullptr;
    std::string fileError;

    HttpClient::SuccessHandler onSuccess;
    HttpClient::FailureHandler onFailure;
    std::function<void(curl_off_t sent, curl_off_t total)> reportProgress;
    curl_off_t lastSent = -1;
    std::shared_ptr<std::promise<HttpResult>> sync;

    ~Transfer() {
        if (file) std::fclose(file);
        if (!tempPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
        }
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
    }

    bool openTempFile() {
        auto name = "." + destination->filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(id) + ".part";
        tempPath = destination->parent_path() / name;
        file = std::fopen(tempPath.c_str(), "wbx");
        if (!file) {
            fileError = "cannot write " + tempPath.string() + ": " + std::strerror(errno);
            tempPath.clear();
            return false;
        }
        return true;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t len = size * count;
        std::string_view line(data, len);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {  // a new response (after a redirect or a 100 Continue)
            t->response.headers.clear();
            return len;
        }
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return len;
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        t->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        return len;
    }

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t len = size * count;
        if (t->destination) {
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            if (code >= 200 && code <= 299) {
                if (!t->file && !t->openTempFile()) return 0;  // aborts the transfer
                if (std::fwrite(data, 1, len, t->file) != len) {
                    t->fileError = "cannot write " + t->tempPath.string() + ": " + std::strerror(errno);
                    return 0;
                }
                return len;
            }
        }
        t->response.body.append(data, len);
        return len;
    }
};

// Renames a finished download's temporary file onto its destination.
bool moveIntoPlace(Transfer& t) {
    // An empty 2xx body never reached the write callback: the file is still made.
    if (t.tempPath.empty() && t.fileError.empty() && t.openTempFile()) {
        std::fclose(t.file);
        t.file = nullptr;
    }
    if (!t.fileError.empty()) return false;
    std::error_code ec;
    std::filesystem::rename(t.tempPath, *t.destination, ec);
    if (ec) {
        t.fileError = "cannot write " + t.destination->string() + ": " + ec.message();
        return false;
    }
    t.tempPath.clear();
    return true;
}

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> cancels;
    std::unordered_set<RequestId> live;  // sent, callbacks neither run nor cancelled
    bool stopping = false;
    std::atomic<std::size_t> inFlight{0};
    std::atomic<RequestId> nextId{1};

    CURLM* multi = nullptr;
    std::thread thread;
    // I/O thread only.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    std::unordered_map<RequestId, CURL*> byId;

    RequestId enqueue(std::unique_ptr<Transfer> t);
    void run();
    void start(std::unique_ptr<Transfer> t);
    bool prepare(Transfer& t, std::string& error);
    void abort(RequestId id);
    void complete(CURL* easy, CURLcode code);
    void deliver(std::unique_ptr<Transfer> t, HttpResult result);
    void abandon(std::unique_ptr<Transfer> t);
    static int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow);
};

// I/O thread: hands each new upload count to the main loop, where it is dropped when
// the request was cancelled or already answered.
int HttpClient::Impl::onProgress(void* data, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
    auto* t = static_cast<Transfer*>(data);
    if (ulnow == t->lastSent || ultotal <= 0) return 0;
    t->lastSent = ulnow;
    if (t->reportProgress) t->reportProgress(ulnow, ultotal);
    return 0;
}

RequestId HttpClient::Impl::enqueue(std::unique_ptr<Transfer> t) {
    RequestId id = nextId++;
    t->id = id;
    {
        std::lock_guard lock(mutex);
        if (stopping) return 0;
        if (!t->sync) {
            live.insert(id);
            ++inFlight;
        }
        incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(multi);
    return id;
}

void HttpClient::Impl::run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> adds;
        std::vector<RequestId> drops;
        bool stop;
        {
            std::lock_guard lock(mutex);
            adds.swap(incoming);
            drops.swap(cancels);
            stop = stopping;
        }
        if (stop) {
            for (auto& t : adds) abandon(std::move(t));
            break;
        }
        for (auto& t : adds) start(std::move(t));
        for (auto id : drops) abort(id);

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi, easy);
        abandon(std::move(t));
    }
    active.clear();
    byId.clear();
}

bool HttpClient::Impl::prepare(Transfer& t, std::string& error) {
    const HttpRequest& r = t.request;
    CURL* e = t.easy = curl_easy_init();
    if (!e) {
        error = "cannot create a transfer";
        return false;
    }
    t.url = r.fullUrl();
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     toMillis(r.connectTimeout.value_or(Seconds(gConnectTimeout.load()))));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(r.totalTimeout.value_or(Seconds(gTotalTimeout.load()))));

    std::string method = r.method.empty() ? "GET" : r.method;
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto kind = r.bodyKind();
    bool userType = r.header("Content-Type").has_value();

    if (kind == HttpRequest::BodyKind::Multipart) {
        t.mime = curl_mime_init(e);
        for (const auto& part : r.multipartParts()) {
            curl_mimepart* p = curl_mime_addpart(t.mime);
            curl_mime_name(p, part.name.c_str());
            if (part.path) {
                std::error_code ec;
                if (!std::filesystem::is_regular_file(*part.path, ec)) {
                    error = "cannot read " + part.path->string();
                    return false;
                }
                curl_mime_filedata(p, part.path->c_str());
            } else {
                curl_mime_data(p, part.value.data(), part.value.size());
            }
            if (part.fileName) curl_mime_filename(p, part.fileName->c_str());
            if (part.isFile() && !part.mimeType.empty()) curl_mime_type(p, part.mimeType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (kind != HttpRequest::BodyKind::None) {
        t.body = r.encodedBody();
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    auto addHeader = [&](const std::string& line) { t.headerList = curl_slist_append(t.headerList, line.c_str()); };
    for (const auto& [name, value] : r.headers) {
        if (kind == HttpRequest::BodyKind::Multipart && equalsNoCase(name, "Content-Type")) continue;
        // "Name;" is libcurl's way of sending a header with an empty value.
        addHeader(value.empty() ? headerSafe(name) + ";" : headerSafe(name) + ": " + headerSafe(value));
    }
    if (!userType && kind != HttpRequest::BodyKind::Multipart) {
        std::string type = r.bodyContentType();
        if (!type.empty()) addHeader("Content-Type: " + headerSafe(type));
        else if (method == "POST") addHeader("Content-Type:");  // no libcurl default for an empty POST
    }
    addHeader("Expect:");  // no 100-continue round trip before a body
    if (r.uploadProgress && !t.sync) {
        std::weak_ptr<Impl> weak = weak_from_this();
        t.reportProgress = [weak, id = t.id, report = r.uploadProgress](curl_off_t sent, curl_off_t total) {
            RunLoop::main().post([weak, id, report, sent, total] {
                auto self = weak.lock();
                if (!self) return;
                {
                    std::lock_guard lock(self->mutex);
                    if (!self->live.count(id)) return;
                }
                report(static_cast<std::int64_t>(sent), static_cast<std::int64_t>(total));
            });
        };
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpClient::Impl::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return true;
}

void HttpClient::Impl::start(std::unique_ptr<Transfer> t) {
    std::string error;
    if (!prepare(*t, error)) {
        deliver(std::move(t), failed(makeError(HttpError::Kind::File, error)));
        return;
    }
    CURL* easy = t->easy;
    byId[t->id] = easy;
    active[easy] = std::move(t);
    curl_multi_add_handle(multi, easy);
}

void HttpClient::Impl::abort(RequestId id) {
    auto found = byId.find(id);
    if (found == byId.end()) return;
    CURL* easy = found->second;
    byId.erase(found);
    curl_multi_remove_handle(multi, easy);
    active.erase(easy);  // the transfer's destructor frees the handle and any temporary file
}

void HttpClient::Impl::complete(CURL* easy, CURLcode code) {
    auto found = active.find(easy);
    if (found == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(found->second);
    active.erase(found);
    byId.erase(t->id);
    curl_multi_remove_handle(multi, easy);

    long status = 0;
    char* finalUrl = nullptr;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
    t->response.status = status;
    t->response.url = finalUrl ? finalUrl : t->url;
    if (t->file) {
        if (std::fclose(t->file) != 0 && t->fileError.empty())
            t->fileError = "cannot write " + t->tempPath.string() + ": " + std::strerror(errno);
        t->file = nullptr;
    }

    // The outcome is settled before the transfer is handed on.
    HttpResult result;
    if (code != CURLE_OK || status == 0) {
        if (!t->fileError.empty()) result = failed(makeError(HttpError::Kind::File, t->fileError));
        else
            result = failed(makeError(HttpError::Kind::NoAnswer,
                                      t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code)));
    } else if (!t->response.isSuccess()) {
        result = failed(makeError(HttpError::Kind::Status, "HTTP status " + std::to_string(status), t->response));
    } else if (t->destination && !moveIntoPlace(*t)) {
        result = failed(makeError(HttpError::Kind::File, t->fileError, t->response));
    } else {
        result.response = std::move(t->response);
    }
    deliver(std::move(t), std::move(result));
}

void HttpClient::Impl::deliver(std::unique_ptr<Transfer> t, HttpResult result) {
    if (t->sync) {
        t->sync->set_value(std::move(result));
        return;
    }
    RunLoop::main().post([self = shared_from_this(), id = t->id, onSuccess = std::move(t->onSuccess),
                          onFailure = std::move(t->onFailure), result = std::move(result)] {
        {
            std::lock_guard lock(self->mutex);
            if (self->live.erase(id) == 0) return;  // cancelled meanwhile
        }
        if (result.error) {
            if (onFailure) onFailure(*result.error);
        } else if (onSuccess) {
            onSuccess(*result.response);
        }
        --self->inFlight;
    });
}

// The client is going away: blocked callers are released, callbacks are dropped.
void HttpClient::Impl::abandon(std::unique_ptr<Transfer> t) {
    if (t->sync) {
        t->sync->set_value(failed(makeError(HttpError::Kind::Cancelled, "the HTTP client shut down")));
        return;
    }
    std::lock_guard lock(mutex);
    if (live.erase(t->id)) --inFlight;
}

HttpClient::HttpClient() : impl_(std::make_shared<Impl>()) {
    // The main loop must outlive the client: completions are posted to it.
    RunLoop::main();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    if (impl_->thread.joinable()) impl_->thread.join();
    curl_multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
    curl_global_cleanup();
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

RequestId HttpClient::send(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->onSuccess = std::move(onSuccess);
    t->onFailure = std::move(onFailure);
    return impl_->enqueue(std::move(t));
}

RequestId HttpClient::download(HttpRequest request, std::filesystem::path destination, SuccessHandler onSuccess,
                               FailureHandler onFailure) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->destination = std::move(destination);
    t->onSuccess = std::move(onSuccess);
    t->onFailure = std::move(onFailure);
    return impl_->enqueue(std::move(t));
}

HttpResult HttpClient::sendSync(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->sync = std::make_shared<std::promise<HttpResult>>();
    auto future = t->sync->get_future();
    if (impl_->enqueue(std::move(t)) == 0)
        return failed(makeError(HttpError::Kind::Cancelled, "the HTTP client shut down"));
    return future.get();
}

void HttpClient::cancel(RequestId id) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->live.erase(id) == 0) return;
        impl_->cancels.push_back(id);
        --impl_->inFlight;
    }
    curl_multi_wakeup(impl_->multi);
}

std::size_t HttpClient::inFlight() const { return impl_->inFlight.load(); }

void HttpClient::setDefaultTimeouts(Seconds connect, Seconds total) {
    gConnectTimeout = connect.count();
    gTotalTimeout = total.count();
}

Seconds HttpClient::defaultConnectTimeout() { return Seconds(gConnectTimeout.load()); }
Seconds HttpClient::defaultTotalTimeout() { return Seconds(gTotalTimeout.load()); }

}  // namespace hv
