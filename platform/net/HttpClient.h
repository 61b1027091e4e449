#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/net/DownloadProgress.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpResult.h"
#include "platform/net/ResumeData.h"

namespace hv {

using RequestId = std::uint64_t;

// HTTP on libcurl's multi interface. A request sent from the main thread with its body
// in memory is driven by the main run loop itself (its sockets are the loop's watches):
// it starts at once and its answer is read while the loop waits, with no thread hand-over.
// Downloads, file uploads, blocking requests and requests from other threads run on one
// I/O thread. Each side keeps its own pool of connections. Completions are posted to
// RunLoop::main(): a status in 200..299 goes to onSuccess, anything else to onFailure
// (with the response and its body whenever the server answered). Only http and https are
// spoken. Redirects are followed only within the same scheme, host and port (the
// headers, a session token among them, never reach another server); any other
// redirect is answered as its 3xx status. HTTPS peers are verified. Answers held
// in memory and downloads each have a size limit; going past it is a TooLarge
// failure. A request that may change something on the server (anything but a GET,
// HEAD or OPTIONS without a body) goes out once: when the kept-alive connection it was
// sent on turns out closed, it fails as unanswered (NoAnswer) instead of being sent
// again; a read is asked again on a fresh connection.
class HttpClient {
public:
    using SuccessHandler = std::function<void(const HttpResponse&)>;
    using FailureHandler = std::function<void(const HttpError&)>;

    HttpClient();
    // Stops the I/O thread; requests still running are dropped without callbacks
    // and blocked sendSync callers get a Cancelled error. Resetting the main loop drops
    // the requests it runs the same way, as it drops answers waiting on it.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Made on first use and never destroyed, so that objects released late at exit
    // may still cancel their requests; the program calls `shutdown` when it ends.
    static HttpClient& shared();

    // Stops the I/O thread the way the destructor does: later requests are refused
    // (id 0, no callback; sendSync answers Cancelled). Idempotent.
    void shutdown();

    RequestId send(HttpRequest request, SuccessHandler onSuccess, FailureHandler onFailure);

    // A GET (or the given request) whose body goes to `destination`: written to an
    // owner-only temporary file beside it, synced and renamed into place only on a
    // 2xx answer, so a failed download never leaves a partial or error page behind
    // (temporary files left by a process that died are removed by the next download
    // to the same folder). On success the response's body is empty; on a failure
    // status the error carries the body.
    RequestId download(HttpRequest request, std::filesystem::path destination, SuccessHandler onSuccess,
                       FailureHandler onFailure);

    // What a download may add: progress reports, and a body that survives being cut short.
    struct DownloadOptions {
        // The body goes to ResumeData::partialFile(destination) and stays there when the
        // transfer stops short (cancelled, cut off, timed out), for a later download to
        // go on from; a complete 2xx body is still moved onto the destination.
        bool resumable = false;
        // Goes on from the partial file: "Range" from its length with "If-Range" of the
        // validator. 206 appends, 200 starts over, 416 discards the part (and fails).
        // Without a partial file, or without a validator, the download starts afresh.
        std::optional<ResumeData> resumeFrom;
        // Called on the main loop as the body arrives (2xx answers only), never after the
        // request's own callback.
        std::function<void(const DownloadProgress&)> progress;
        // A transfer that goes on while the person does other things: `waitedOnInFlight`
        // leaves it out.
        bool background = false;
    };
    RequestId download(HttpRequest request, std::filesystem::path destination, DownloadOptions options,
                       SuccessHandler onSuccess, FailureHandler onFailure);

    // Blocks the calling thread (the main thread included) until the request is
    // done. Runs no main-loop task meanwhile; the answer does not pass through
    // the main loop, so this cannot deadlock on it.
    HttpResult sendSync(HttpRequest request);

    // No callback runs for a cancelled request (even when its answer is already
    // waiting on the main loop). Unknown or finished ids are ignored.
    void cancel(RequestId id);
    // Cancels every request sent and not yet finished (between tests).
    void cancelAll();

    // Requests sent whose callbacks have not yet run on the main loop (a request
    // counts until its callback has returned, so a follow-up request sent from a
    // callback keeps the count above zero).
    std::size_t inFlight() const;
    // Requests in flight less the background downloads: what a person waits on.
    std::size_t waitedOnInFlight() const;
    // Blocks until what the sockets hold has been taken in (the I/O thread, and on the
    // main thread the main loop's transfers, pass over them until a pass finds nothing
    // new), so that what has arrived is posted to the main loop. False when that takes
    // longer than `timeout`.
    bool takeInArrived(Seconds timeout);
    // While held, a finished request's answer waits here instead of going to the main
    // loop; `releaseAnswers` hands the waiting ones over in the order their requests
    // were sent. A script clock's moment holds them until every answer due in it has
    // come, so that what the screens do with them never hangs on which came first.
    void holdAnswers(bool hold);
    bool holdsAnswers() const;
    // Answers waiting while held.
    std::size_t heldAnswers() const;
    void releaseAnswers();

    // Process-wide timeouts for requests that set none (10 s connect, 30 s total).
    static void setDefaultTimeouts(Seconds connect, Seconds total);
    static Seconds defaultConnectTimeout();
    static Seconds defaultTotalTimeout();

    // Process-wide size limits: an answer kept in memory (8 MB by default) and a
    // download streamed to its file (512 MB by default). Taken when a request starts.
    static void setSizeLimits(std::size_t maxAnswerBytes, std::size_t maxDownloadBytes);
    static std::size_t maxAnswerBytes();
    static std::size_t maxDownloadBytes();

    // The phone without any network (the terminal front end's `network off`): requests
    // started from now on fail at once as unanswered (NoAnswer), as on an offline phone.
    static void setOffline(bool offline);
    static bool isOffline();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace hv
