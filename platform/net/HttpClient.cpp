#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/net/CurlLoopDriver.h"

namespace hv {

namespace {

std::atomic<double> gConnectTimeout{10.0};
std::atomic<double> gTotalTimeout{30.0};
std::atomic<std::size_t> gMaxAnswerBytes{8u << 20};
std::atomic<bool> gOffline{false};
std::atomic<std::size_t> gMaxDownloadBytes{512u << 20};
// Bytes of answers taken in from the sockets, by every client.
std::atomic<std::uint64_t> gBytesTakenIn{0};
constexpr long kMaxRedirects = 20;
constexpr const char* kProtocols = "http,https";

// An offline phone has no network to open a connection on.
curl_socket_t noSocket(void*, curlsocktype, curl_sockaddr*) { return CURL_SOCKET_BAD; }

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


// Removes temporary files of downloads into `folder` whose process is gone (killed
// mid-download, so its destructor never ran).
void removeStalePartFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with('.') || !name.ends_with(".part")) continue;
        auto dash = name.rfind('-');
        auto dot = name.rfind('.', dash);
        if (dash == std::string::npos || dot == std::string::npos) continue;
        pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + dot + 1));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == -1 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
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

// One request while a transfer engine owns it. Everything here is touched only by the
// engine's thread once the transfer has been handed over.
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
    std::string location;  // the redirect being followed
    long redirects = 0;
    // libcurl sends a request again by itself when a reused connection turns out dead;
    // one that may change something on the server (any but GET, HEAD and OPTIONS
    // without a body) is counted instead, and a second sending is refused.
    int sendings = 0;
    bool resendRefused = false;
    std::size_t maxAnswer = 0;
    std::size_t maxDownload = 0;
    std::size_t written = 0;
    std::string limitError;

    std::optional<std::filesystem::path> destination;
    std::filesystem::path tempPath;
    // A resumable download writes to the partial file beside its destination and keeps
    // it when stopped short; `offset` bytes of it came before this transfer.
    bool resumable = false;
    std::optional<ResumeData> resumeFrom;
    std::int64_t offset = 0;
    std::int64_t expected = -1;
    std::string validator;
    std::function<void(const DownloadProgress&)> reportDownload;
    FILE* file = nullptr;
    std::string fileError;

    HttpClient::SuccessHandler onSuccess;
    HttpClient::FailureHandler onFailure;
    std::function<void(curl_off_t sent, curl_off_t total)> reportProgress;
    curl_off_t lastSent = -1;
    std::shared_ptr<std::promise<HttpResult>> sync;

    ~Transfer() {
        if (file) std::fclose(file);
        if (!tempPath.empty() && !resumable) {
            std::error_code ec;
            std::filesystem::remove(tempPath, ec);
        }
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headerList) curl_slist_free_all(headerList);
        // The app's callbacks, and what they hold (a busy overlay, a screen), are let go
        // on the main thread in a task of their own: a cancelled transfer may end on the
        // I/O thread, or on the main thread in the middle of a cancel that a screen's
        // release would enter again.
        if (onSuccess || onFailure || reportDownload || reportProgress || request.uploadProgress)
            RunLoop::main().post([success = std::move(onSuccess), failure = std::move(onFailure),
                                  download = std::move(reportDownload), progress = std::move(reportProgress),
                                  upload = std::move(request.uploadProgress)] {});
    }

    // Opens `tempPath` for the body, owner-only: a download may be a private document.
    bool openBodyFile(int flags, const char* mode) {
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
        file = fd < 0 ? nullptr : ::fdopen(fd, mode);
        if (!file) {
            if (fd >= 0) ::close(fd);
            fileError = "cannot write " + tempPath.string() + ": " + std::strerror(errno);
            tempPath.clear();
            return false;
        }
        return true;
    }

    bool openTempFile() {
        auto name = "." + destination->filename().string() + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(id) + ".part";
        tempPath = destination->parent_path() / name;
        return openBodyFile(O_EXCL, "wb");
    }

    bool openPartial(bool append) {
        tempPath = ResumeData::partialFile(*destination);
        return append ? openBodyFile(O_APPEND, "ab") : openBodyFile(O_TRUNC, "wb");
    }

    // The first bytes of a 2xx body: where they go and how long the whole file is.
    bool beginBody(long code) {
        validator = response.header("ETag").value_or(response.header("Last-Modified").value_or(""));
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!resumable) {
            expected = length;
            return openTempFile();
        }
        if (code != 206) {  // the whole file again: what was kept is written over
            offset = 0;
            expected = length;
            return openPartial(false);
        }
        // "bytes first-last/total": the part must begin where the kept bytes end.
        long long first = -1, last = -1, total = -1;
        const std::string range = response.header("Content-Range").value_or("");
        if (std::sscanf(range.c_str(), "bytes %lld-%lld/%lld", &first, &last, &total) < 2 || first != offset) {
            fileError = "the server sent another part than asked for (" + range + ")";
            return false;
        }
        expected = total >= 0 ? total : (length >= 0 ? offset + length : -1);
        return openPartial(true);
    }

    static int onPrerequest(void* user, char*, char*, int, int) {
        auto* t = static_cast<Transfer*>(user);
        if (++t->sendings == 1) return CURL_PREREQFUNC_OK;
        t->resendRefused = true;
        return CURL_PREREQFUNC_ABORT;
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
        gBytesTakenIn += len;
        if (t->destination) {
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            if (code >= 200 && code <= 299) {
                if (!t->file && !t->beginBody(code)) return 0;  // aborts the transfer
                const std::size_t done = static_cast<std::size_t>(t->offset) + t->written;
                if (done > t->maxDownload || len > t->maxDownload - done) {
                    t->limitError = "the download is larger than " + std::to_string(t->maxDownload) + " bytes";
                    return 0;
                }
                t->written += len;
                if (std::fwrite(data, 1, len, t->file) != len) {
                    t->fileError = "cannot write " + t->tempPath.string() + ": " + std::strerror(errno);
                    return 0;
                }
                if (t->reportDownload)
                    t->reportDownload({t->offset + static_cast<std::int64_t>(t->written), t->expected, code,
                                       t->validator});
                return len;
            }
        }
        if (len > t->maxAnswer - std::min(t->maxAnswer, t->response.body.size())) {
            t->limitError = "the answer is larger than " + std::to_string(t->maxAnswer) + " bytes";
            return 0;
        }
        if (t->response.body.empty()) {
            // Sized once from the announced length (within the limit), so a large answer
            // is not held with up to as much again of growing room.
            curl_off_t announced = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            if (announced > 0 && static_cast<std::size_t>(announced) <= t->maxAnswer)
                t->response.body.reserve(static_cast<std::size_t>(announced));
        }
        t->response.body.append(data, len);
        return len;
    }
};

// Follows a redirect of a finished transfer when it stays on the same scheme, host
// and port; false leaves the 3xx answer as the outcome.
bool followRedirect(Transfer& t, CURLcode code) {
    long status = 0;
    char* next = nullptr;
    char* current = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK || status < 300 || status > 399 || t.redirects >= kMaxRedirects) return false;
    if (curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) return false;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    std::string from = urlOrigin(current ? current : t.url);
    if (from.empty() || urlOrigin(next) != from) return false;

    t.location = next;
    ++t.redirects;
    t.sendings = 0;  // the server asked for this one
    t.response.body.clear();
    t.response.headers.clear();
    curl_easy_setopt(t.easy, CURLOPT_URL, t.location.c_str());
    // As browsers do: 303 turns into a GET, and so do 301/302 after a POST.
    std::string method = t.request.method.empty() ? "GET" : t.request.method;
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
        curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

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
    // A file carries the device's time of writing. Where the device's clock is not the
    // machine's (a chosen instant, a manual clock), the file system's stamp would age
    // the file by the distance between the two, so the device's time replaces it.
    if (auto clock = Clock::current(); clock && !clock->isMachineTime())
        std::filesystem::last_write_time(*t.destination, std::chrono::file_clock::from_sys(clock->wallNow()), ec);
    // The rename itself is made durable too.
    int dir = ::open(t.destination->parent_path().empty() ? "." : t.destination->parent_path().c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> cancels;
    std::unordered_set<RequestId> live;  // sent, callbacks neither run nor cancelled
    std::unordered_set<RequestId> background;  // downloads nobody waits on (may have ended)
    bool stopping = false;
    // Answers held back from the main loop (`holdAnswers`), by request: ids grow in the
    // order requests are sent.
    bool holding = false;
    std::map<RequestId, std::function<void()>> held;
    std::atomic<std::size_t> inFlight{0};
    std::atomic<RequestId> nextId{1};
    // Passes of the I/O thread over its transfers, for `takeInArrived`.
    std::uint64_t passes = 0;
    std::condition_variable passed;

    // The transfers one thread runs on one multi handle.
    struct Engine {
        CURLM* multi = nullptr;
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        std::unordered_map<RequestId, CURL*> byId;
        // Finished handles, reset and kept for the next requests: making one costs more
        // than the rest of a small request's work.
        std::vector<CURL*> spareHandles;
        CURL* takeHandle();
        void recycleHandle(CURL* easy);
        void freeSpareHandles();
    };
    // The I/O thread's engine: downloads, file uploads, blocking requests and requests
    // sent from other threads.
    Engine io;
    // The main loop's engine: a request sent from the main thread that holds its body in
    // memory is run by the main loop itself (made on first use). Its answer is read and
    // handed on by the thread that waits for it, without waking the I/O thread and then
    // the main thread again. Main thread only.
    Engine onLoop;
    std::unique_ptr<CurlLoopDriver> loopDriver;
    ResetObserverId loopReset = 0;
    // Wakes the I/O thread for a new request, a cancel or the stop: an eventfd costs
    // fewer and cheaper system calls than libcurl's own wake-up socket pair.
    int wakeFd = -1;
    void wake() const {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
    }
    std::thread thread;
    // Downloads are flushed to disk and moved into place on a thread of their own,
    // started with the first one: a disk's sync can last long enough to hold up every
    // other request on the I/O thread.
    std::thread finisher;
    std::mutex finishMutex;
    std::condition_variable finishReady;
    std::deque<std::pair<std::unique_ptr<Transfer>, CURLcode>> finishing;
    bool finisherStops = false;
    // I/O thread only.
    // Downloads run a few at a time and the rest wait their turn: a page with
    // thousands of attachments must not open thousands of connections and files.
    static constexpr std::size_t kParallelDownloads = 4;
    std::size_t downloadsRunning = 0;
    std::deque<std::unique_ptr<Transfer>> waitingDownloads;

    RequestId enqueue(std::unique_ptr<Transfer> t);
    void run();
    static bool runsOnLoop(const Transfer& t);
    void startOnLoop(std::unique_ptr<Transfer> t);
    // Main thread: the main loop's transfers end without callbacks, and its engine goes.
    void abandonOnLoop();
    void stopLoop();
    void start(Engine& e, std::unique_ptr<Transfer> t);
    void addHandle(Engine& e, CURL* easy);
    void downloadEnded();
    bool prepare(Engine& e, Transfer& t, std::string& error);
    bool abort(Engine& e, RequestId id);
    void complete(Engine& e, CURL* easy, CURLcode code);
    // Settles the outcome of a finished transfer (its download written out) and hands it on.
    void settle(std::unique_ptr<Transfer> t, CURLcode code);
    void finishLater(std::unique_ptr<Transfer> t, CURLcode code);
    void runFinisher();
    void stopFinisher();
    void deliver(std::unique_ptr<Transfer> t, HttpResult result);
    void abandon(std::unique_ptr<Transfer> t);
    static int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow);
};

// Hands each new upload count to the main loop, where it is dropped when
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
    const bool onMainLoop = runsOnLoop(*t);
    {
        std::lock_guard lock(mutex);
        if (stopping) return 0;
        if (!t->sync) {
            live.insert(id);
            ++inFlight;
        }
        if (!onMainLoop) incoming.push_back(std::move(t));
    }
    if (onMainLoop) startOnLoop(std::move(t));
    else wake();
    return id;
}

bool HttpClient::Impl::runsOnLoop(const Transfer& t) {
    if (t.sync || t.destination || !RunLoop::main().isMainThread()) return false;
    // File parts are read from the disk as the body goes out: that stays off the main thread.
    if (t.request.bodyKind() == HttpRequest::BodyKind::Multipart)
        for (const auto& part : t.request.multipartParts())
            if (part.path) return false;
    return true;
}

void HttpClient::Impl::startOnLoop(std::unique_ptr<Transfer> t) {
    if (!loopDriver) {
        loopDriver = std::make_unique<CurlLoopDriver>([this](CURL* easy, CURLcode code) { complete(onLoop, easy, code); });
        onLoop.multi = loopDriver->multi();
        // Answers to a loop that was reset would have been dropped with its tasks.
        loopReset = RunLoop::main().addResetObserver([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->abandonOnLoop();
        });
    }
    start(onLoop, std::move(t));
}

void HttpClient::Impl::abandonOnLoop() {
    if (!loopDriver) return;
    auto transfers = std::move(onLoop.active);
    onLoop.active.clear();
    onLoop.byId.clear();
    for (auto& [easy, t] : transfers) {
        loopDriver->remove(easy);
        abandon(std::move(t));
    }
}

void HttpClient::Impl::stopLoop() {
    if (!loopDriver) return;
    abandonOnLoop();
    RunLoop::main().removeResetObserver(loopReset);
    onLoop.freeSpareHandles();
    loopDriver.reset();
    onLoop.multi = nullptr;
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
        // Transfers already running stop before new ones start (a paused download resumed
        // at once must find its partial file closed); those sent and cancelled in one turn
        // are dropped once started.
        std::erase_if(drops, [this](RequestId id) { return abort(io, id); });
        for (auto& t : adds) start(io, std::move(t));
        for (auto id : drops) abort(io, id);

        int running = 0;
        curl_multi_perform(io.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(io.multi, &left))
            if (msg->msg == CURLMSG_DONE) complete(io, msg->easy_handle, msg->data.result);
        {
            std::lock_guard lock(mutex);
            ++passes;
        }
        passed.notify_all();
        // Sleeps until a socket is ready, libcurl's next timeout (which shortens this
        // wait) or a wakeup for a new request, a cancel or the stop.
        curl_waitfd woken{wakeFd, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(io.multi, &woken, 1, 60000, nullptr);
        if (woken.revents) {
            std::uint64_t count;
            [[maybe_unused]] auto n = ::read(wakeFd, &count, sizeof count);
        }
    }
    for (auto& [easy, t] : io.active) {
        curl_multi_remove_handle(io.multi, easy);
        abandon(std::move(t));
    }
    io.active.clear();
    for (auto& t : waitingDownloads) abandon(std::move(t));
    waitingDownloads.clear();
    io.byId.clear();
    io.freeSpareHandles();
}

void HttpClient::Impl::Engine::freeSpareHandles() {
    for (CURL* easy : spareHandles) curl_easy_cleanup(easy);
    spareHandles.clear();
}

CURL* HttpClient::Impl::Engine::takeHandle() {
    if (spareHandles.empty()) return curl_easy_init();
    CURL* easy = spareHandles.back();
    spareHandles.pop_back();
    return easy;
}

// A reset handle keeps nothing of its request (options, headers, body, callbacks);
// only libcurl's caches stay, as they do for the multi handle's connections.
void HttpClient::Impl::Engine::recycleHandle(CURL* easy) {
    constexpr std::size_t kMaxSpareHandles = 8;
    if (!easy) return;
    if (spareHandles.size() < kMaxSpareHandles) {
        curl_easy_reset(easy);
        spareHandles.push_back(easy);
    } else {
        curl_easy_cleanup(easy);
    }
}

bool HttpClient::Impl::prepare(Engine& engine, Transfer& t, std::string& error) {
    const HttpRequest& r = t.request;
    CURL* e = t.easy = engine.takeHandle();
    if (!e) {
        error = "cannot create a transfer";
        return false;
    }
    t.url = r.fullUrl();
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed by hand (followRedirect) so none leaves the origin.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    t.maxAnswer = gMaxAnswerBytes.load();
    t.maxDownload = gMaxDownloadBytes.load();
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     toMillis(r.connectTimeout.value_or(Seconds(gConnectTimeout.load()))));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(r.totalTimeout.value_or(Seconds(gTotalTimeout.load()))));
    if (gOffline.load()) {
        // Not even a kept-alive connection answers.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &noSocket);
    }

    std::string method = r.method.empty() ? "GET" : r.method;
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto kind = r.bodyKind();
    bool userType = r.header("Content-Type").has_value();
    const bool onlyReads = kind == HttpRequest::BodyKind::None && (method == "GET" || method == "HEAD" || method == "OPTIONS");
    if (!onlyReads) {
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfer::onPrerequest);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
    }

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
    if (t.resumable && t.resumeFrom && !t.resumeFrom->validator.empty()) {
        std::error_code ec;
        const auto kept = std::filesystem::file_size(ResumeData::partialFile(*t.destination), ec);
        if (!ec && kept > 0) {
            t.offset = static_cast<std::int64_t>(kept);
            addHeader("Range: bytes=" + std::to_string(kept) + "-");
            addHeader("If-Range: " + headerSafe(t.resumeFrom->validator));
        }
    }
    if (t.reportDownload) {
        std::weak_ptr<Impl> weak = weak_from_this();
        t.reportDownload = [weak, id = t.id, report = std::move(t.reportDownload)](const DownloadProgress& p) {
            RunLoop::main().post([weak, id, report, p] {
                auto self = weak.lock();
                if (!self) return;
                {
                    std::lock_guard lock(self->mutex);
                    if (!self->live.count(id)) return;
                }
                report(p);
            });
        };
    }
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

void HttpClient::Impl::start(Engine& e, std::unique_ptr<Transfer> t) {
    if (t->destination && downloadsRunning >= kParallelDownloads) {
        waitingDownloads.push_back(std::move(t));
        return;
    }
    std::string error;
    if (!prepare(e, *t, error)) {
        deliver(std::move(t), failed(makeError(HttpError::Kind::File, error)));
        return;
    }
    if (t->destination) ++downloadsRunning;
    CURL* easy = t->easy;
    e.byId[t->id] = easy;
    e.active[easy] = std::move(t);
    addHandle(e, easy);
}

void HttpClient::Impl::addHandle(Engine& e, CURL* easy) {
    if (&e == &onLoop) loopDriver->add(easy);
    else curl_multi_add_handle(e.multi, easy);
}

// A download slot came free: the next waiting download (if any) takes it.
void HttpClient::Impl::downloadEnded() {
    --downloadsRunning;
    while (downloadsRunning < kParallelDownloads && !waitingDownloads.empty()) {
        auto next = std::move(waitingDownloads.front());
        waitingDownloads.pop_front();
        start(io, std::move(next));
    }
}

bool HttpClient::Impl::abort(Engine& e, RequestId id) {
    auto found = e.byId.find(id);
    if (found == e.byId.end())
        return &e == &io && std::erase_if(waitingDownloads, [id](const auto& t) { return t->id == id; }) > 0;
    CURL* easy = found->second;
    e.byId.erase(found);
    curl_multi_remove_handle(e.multi, easy);
    bool download = false;
    if (auto found = e.active.find(easy); found != e.active.end()) {
        download = found->second->destination.has_value();
        e.recycleHandle(std::exchange(found->second->easy, nullptr));
    }
    e.active.erase(easy);  // the transfer's destructor frees any temporary file
    if (download) downloadEnded();
    return true;
}

void HttpClient::Impl::complete(Engine& e, CURL* easy, CURLcode code) {
    auto found = e.active.find(easy);
    if (found == e.active.end()) return;
    if (followRedirect(*found->second, code)) {
        curl_multi_remove_handle(e.multi, easy);
        addHandle(e, easy);
        return;
    }
    std::unique_ptr<Transfer> t = std::move(found->second);
    e.active.erase(found);
    e.byId.erase(t->id);
    curl_multi_remove_handle(e.multi, easy);

    long status = 0;
    char* finalUrl = nullptr;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
    t->response.status = status;
    t->response.url = finalUrl ? finalUrl : t->url;

    // The answer goes out first: resetting the handle for later requests can wait.
    // What the handle still points at (headers, form) stays here until it is reset.
    CURL* done = std::exchange(t->easy, nullptr);
    curl_slist* headers = std::exchange(t->headerList, nullptr);
    curl_mime* form = std::exchange(t->mime, nullptr);
    bool download = t->destination.has_value();
    if (t->file || t->destination) finishLater(std::move(t), code);
    else settle(std::move(t), code);
    e.recycleHandle(done);
    curl_mime_free(form);
    curl_slist_free_all(headers);
    if (download) downloadEnded();
}

void HttpClient::Impl::settle(std::unique_ptr<Transfer> t, CURLcode code) {
    const long status = t->response.status;
    if (t->file) {
        // A finished download reaches the disk before it is renamed into place.
        bool synced = std::fflush(t->file) == 0 && ::fsync(::fileno(t->file)) == 0;
        if (!synced && code == CURLE_OK && t->fileError.empty())
            t->fileError = "cannot write " + t->tempPath.string() + ": " + std::strerror(errno);
        if (std::fclose(t->file) != 0 && t->fileError.empty())
            t->fileError = "cannot write " + t->tempPath.string() + ": " + std::strerror(errno);
        t->file = nullptr;
    }

    // The outcome is settled before the transfer is handed on.
    HttpResult result;
    if (!t->limitError.empty()) {
        // The user sees the app's no-answer message; the log says why (no query: it may hold parameters).
        HV_LOG("HttpClient: " + Log::excerpt(std::string_view(t->url).substr(0, t->url.find('?'))) + ": " + t->limitError);
        result = failed(makeError(HttpError::Kind::TooLarge, t->limitError));
    } else if (code != CURLE_OK || status == 0) {
        if (!t->fileError.empty()) result = failed(makeError(HttpError::Kind::File, t->fileError));
        else if (t->resendRefused)
            result = failed(makeError(HttpError::Kind::NoAnswer,
                                      "the connection closed before an answer; the request is not sent again"));
        else
            result = failed(makeError(HttpError::Kind::NoAnswer,
                                      t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code)));
    } else if (!t->response.isSuccess()) {
        // The kept part no longer fits the file: the next download starts afresh.
        if (t->resumable && status == 416) ResumeData::discard(*t->destination);
        std::string description = "HTTP status " + std::to_string(status);
        if (status >= 300 && status <= 399 && t->response.header("Location"))
            description += " (redirect not followed: it leaves this server or goes on too long)";
        result = failed(makeError(HttpError::Kind::Status, std::move(description), t->response));
    } else if (t->destination && !moveIntoPlace(*t)) {
        result = failed(makeError(HttpError::Kind::File, t->fileError, t->response));
    } else {
        result.response = std::move(t->response);
    }
    deliver(std::move(t), std::move(result));
}

void HttpClient::Impl::finishLater(std::unique_ptr<Transfer> t, CURLcode code) {
    {
        std::lock_guard lock(finishMutex);
        finishing.emplace_back(std::move(t), code);
    }
    finishReady.notify_one();
    if (!finisher.joinable()) finisher = std::thread([this] { runFinisher(); });
}

// Finishes every download handed over, the last ones too once asked to stop.
void HttpClient::Impl::runFinisher() {
    std::unique_lock lock(finishMutex);
    for (;;) {
        finishReady.wait(lock, [this] { return finisherStops || !finishing.empty(); });
        if (finishing.empty()) return;
        auto [t, code] = std::move(finishing.front());
        finishing.pop_front();
        lock.unlock();
        settle(std::move(t), code);
        lock.lock();
    }
}

void HttpClient::Impl::stopFinisher() {
    {
        std::lock_guard lock(finishMutex);
        finisherStops = true;
    }
    finishReady.notify_one();
    if (finisher.joinable()) finisher.join();
}

void HttpClient::Impl::deliver(std::unique_ptr<Transfer> t, HttpResult result) {
    if (t->sync) {
        t->sync->set_value(std::move(result));
        return;
    }
    // A completion dropped unrun (the loop reset between tests or at exit) still
    // ends its request, so `inFlight` never counts it for ever.
    std::shared_ptr<void> release(nullptr, [self = shared_from_this(), id = t->id](void*) {
        std::lock_guard lock(self->mutex);
        if (self->live.erase(id)) --self->inFlight;
    });
    std::function<void()> hand = [self = shared_from_this(), id = t->id, onSuccess = std::move(t->onSuccess),
                                  onFailure = std::move(t->onFailure), result = std::move(result),
                                  release = std::move(release)] {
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
    };
    {
        std::lock_guard lock(mutex);
        if (holding) {
            held.emplace(t->id, std::move(hand));
            return;
        }
    }
    RunLoop::main().post(std::move(hand));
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
    impl_->io.multi = curl_multi_init();
    curl_multi_setopt(impl_->io.multi, CURLMOPT_MAX_HOST_CONNECTIONS, CurlLoopDriver::kConnectionsPerHost);
    impl_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

HttpClient::~HttpClient() {
    shutdown();
    curl_global_cleanup();
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->stopping = true;
    }
    impl_->wake();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->stopFinisher();
    {
        // Held answers are dropped with the rest; each ends its request as it goes.
        std::map<RequestId, std::function<void()>> dropped;
        {
            std::lock_guard lock(impl_->mutex);
            dropped.swap(impl_->held);
            impl_->holding = false;
        }
    }
    curl_multi_cleanup(impl_->io.multi);
    impl_->io.multi = nullptr;
    // The main loop's engine is touched on the main thread only.
    if (RunLoop::main().isMainThread()) impl_->stopLoop();
    else RunLoop::main().post([impl = impl_] { impl->stopLoop(); });
    ::close(impl_->wakeFd);
    impl_->wakeFd = -1;
}

HttpClient& HttpClient::shared() {
    static HttpClient& client = *new HttpClient();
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
    return download(std::move(request), std::move(destination), DownloadOptions{}, std::move(onSuccess),
                    std::move(onFailure));
}

RequestId HttpClient::download(HttpRequest request, std::filesystem::path destination, DownloadOptions options,
                               SuccessHandler onSuccess, FailureHandler onFailure) {
    removeStalePartFiles(destination.parent_path().empty() ? std::filesystem::path(".") : destination.parent_path());
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->destination = std::move(destination);
    t->resumable = options.resumable;
    t->resumeFrom = std::move(options.resumeFrom);
    t->reportDownload = std::move(options.progress);
    t->onSuccess = std::move(onSuccess);
    t->onFailure = std::move(onFailure);
    const RequestId id = impl_->enqueue(std::move(t));
    if (id && options.background) {
        std::lock_guard lock(impl_->mutex);
        if (impl_->live.count(id)) impl_->background.insert(id);
    }
    return id;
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
        --impl_->inFlight;
    }
    if (RunLoop::main().isMainThread()) {
        if (impl_->abort(impl_->onLoop, id)) return;
    } else {
        // Nothing of the main loop's request runs meanwhile: its callbacks check `live`.
        RunLoop::main().post([weak = std::weak_ptr<Impl>(impl_), id] {
            if (auto impl = weak.lock(); impl && impl->loopDriver) impl->abort(impl->onLoop, id);
        });
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->cancels.push_back(id);
    }
    impl_->wake();
}

void HttpClient::cancelAll() {
    {
        std::lock_guard lock(impl_->mutex);
        for (RequestId id : impl_->live) impl_->cancels.push_back(id);
        impl_->inFlight -= impl_->live.size();
        impl_->live.clear();
    }
    impl_->wake();
    auto onLoop = [](Impl& impl) {
        std::vector<RequestId> ids;
        for (auto& [id, easy] : impl.onLoop.byId) ids.push_back(id);
        for (RequestId id : ids) impl.abort(impl.onLoop, id);
    };
    if (RunLoop::main().isMainThread()) {
        onLoop(*impl_);
    } else {
        RunLoop::main().post([weak = std::weak_ptr<Impl>(impl_), onLoop] {
            if (auto impl = weak.lock()) onLoop(*impl);
        });
    }
}

std::size_t HttpClient::inFlight() const { return impl_->inFlight.load(); }

void HttpClient::holdAnswers(bool hold) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->holding = hold;
    }
    if (!hold) releaseAnswers();
}

bool HttpClient::holdsAnswers() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->holding;
}

std::size_t HttpClient::heldAnswers() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->held.size();
}

void HttpClient::releaseAnswers() {
    std::map<RequestId, std::function<void()>> due;
    {
        std::lock_guard lock(impl_->mutex);
        due.swap(impl_->held);
    }
    // Posted outside the lock: a task dropped unrun takes it to end its request.
    for (auto& [id, hand] : due) RunLoop::main().post(std::move(hand));
}

bool HttpClient::takeInArrived(Seconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    // The main loop's own transfers first, on this thread when it is the loop's.
    if (RunLoop::main().isMainThread() && impl_->loopDriver) {
        for (;;) {
            const std::uint64_t before = gBytesTakenIn.load();
            impl_->loopDriver->takeInReady();
            if (gBytesTakenIn.load() == before) break;
            if (std::chrono::steady_clock::now() >= deadline) return false;
        }
    }
    std::unique_lock lock(impl_->mutex);
    for (;;) {
        const std::uint64_t before = gBytesTakenIn.load();
        // Two passes, each woken: the first may be one already under way that read its
        // sockets before this call; the second began after it.
        for (int pass = 0; pass < 2; ++pass) {
            const std::uint64_t goal = impl_->passes + 1;
            impl_->wake();
            if (!impl_->passed.wait_until(lock, deadline, [&] { return impl_->stopping || impl_->passes >= goal; }))
                return false;
            if (impl_->stopping) return true;
        }
        if (gBytesTakenIn.load() == before) return true;
    }
}

std::size_t HttpClient::waitedOnInFlight() const {
    std::lock_guard lock(impl_->mutex);
    std::size_t running = 0;
    for (auto it = impl_->background.begin(); it != impl_->background.end();) {
        if (impl_->live.count(*it)) {
            ++running;
            ++it;
        } else {
            it = impl_->background.erase(it);
        }
    }
    const std::size_t all = impl_->inFlight.load();
    return all > running ? all - running : 0;
}

void HttpClient::setDefaultTimeouts(Seconds connect, Seconds total) {
    gConnectTimeout = connect.count();
    gTotalTimeout = total.count();
}

Seconds HttpClient::defaultConnectTimeout() { return Seconds(gConnectTimeout.load()); }
Seconds HttpClient::defaultTotalTimeout() { return Seconds(gTotalTimeout.load()); }

void HttpClient::setSizeLimits(std::size_t maxAnswerBytes, std::size_t maxDownloadBytes) {
    gMaxAnswerBytes = maxAnswerBytes;
    gMaxDownloadBytes = maxDownloadBytes;
}

std::size_t HttpClient::maxAnswerBytes() { return gMaxAnswerBytes.load(); }
void HttpClient::setOffline(bool offline) { gOffline = offline; }
bool HttpClient::isOffline() { return gOffline.load(); }
std::size_t HttpClient::maxDownloadBytes() { return gMaxDownloadBytes.load(); }

}  // namespace hv
