/*
 * Runs a resumable transfer through the shared HTTP client while tracking what could be resumed
 * and how fast bytes arrive. Each start() creates a fresh State, which the client's callbacks
 * share instead of pointing back at this object. Progress reports update the resume data and the
 * speed there before the caller's handler sees them. Finishing, failing or pausing sets the
 * request id to 0, which is what isRunning() tests.
 */
#include "platform/net/ResumableDownload.h"

#include <utility>

#include "platform/net/HttpClient.h"

namespace hv {

struct ResumableDownload::State {
    RequestId request = 0;
    std::optional<ResumeData> kept;  // what the part holds, as far as the reports told
    TimePoint rateSince{};
    std::int64_t rateBytes = -1;  // bytes at the start of the current interval; -1 before the first report
    double bytesPerSecond = 0;

    void noteProgress(const DownloadProgress& p) {
        if (!p.validator.empty()) kept = ResumeData{p.validator, p.written};
        else kept.reset();  // no validator: a later part could not be matched to this one
        const TimePoint now = Clock::current()->now();
        // The first report just sets the baseline. So does a count that has fallen, as when a
        // transfer starts over; otherwise the speed would come out negative.
        if (rateBytes < 0 || p.written < rateBytes) {
            rateSince = now;
            rateBytes = p.written;
            return;
        }
        const double seconds = std::chrono::duration<double>(now - rateSince).count();
        // With reports of 1000 bytes at 0 s, 3000 at 0.2 s and 7000 at 0.6 s, the second is too
        // early to measure and the third gives 6000 / 0.6 = 10000 bytes per second. Between
        // measurements the previous speed stands.
        if (seconds >= kRateInterval.count()) {
            bytesPerSecond = double(p.written - rateBytes) / seconds;
            rateSince = now;
            rateBytes = p.written;
        }
    }
};

ResumableDownload::ResumableDownload(HttpRequest request, std::filesystem::path destination)
    : request_(std::move(request)), destination_(std::move(destination)) {}

ResumableDownload::~ResumableDownload() { pause(); }

bool ResumableDownload::isRunning() const { return state_ && state_->request != 0; }

void ResumableDownload::start(std::optional<ResumeData> from, ProgressHandler onProgress, FinishHandler onFinished,
                              FailureHandler onFailed) {
    // Cancels a transfer still in progress while its State, and so its request id, is at hand; the
    // next lines replace it.
    pause();
    auto state = std::make_shared<State>();
    // Pausing before the first report then hands back the data this start was given. The copy must
    // come before `from` is moved into the options.
    state->kept = from;
    state_ = state;
    HttpClient::DownloadOptions options;
    options.resumable = true;
    options.background = true;
    options.resumeFrom = std::move(from);
    options.progress = [state, onProgress = std::move(onProgress)](const DownloadProgress& p) {
        state->noteProgress(p);
        Progress progress;
        static_cast<DownloadProgress&>(progress) = p;
        progress.bytesPerSecond = state->bytesPerSecond;
        if (onProgress) onProgress(progress);
    };
    state->request = HttpClient::shared().download(
        request_, destination_, std::move(options),
        [state, onFinished = std::move(onFinished)](const HttpResponse& response) {
            // Cleared before the caller's handler runs, so the handler sees the download as
            // stopped and can call start() again without cancelling anything.
            state->request = 0;
            state->kept.reset();
            if (onFinished) onFinished(response);
        },
        [state, onFailed = std::move(onFailed), destination = destination_](const HttpError& error) {
            state->request = 0;
            // A part discarded by the client (the server refused its range) is not resumable.
            std::error_code ec;
            // This overload reports errors through `ec` instead of throwing; a failed check reads
            // as no part, so nothing is offered for resuming.
            if (!std::filesystem::exists(ResumeData::partialFile(destination), ec)) state->kept.reset();
            if (onFailed) onFailed(error, state->kept);
        });
}

std::optional<ResumeData> ResumableDownload::pause() {
    if (!state_) return std::nullopt;
    // An id of 0 means nothing is in flight, so repeated pauses are harmless and return the same
    // data; after a successful finish there is none.
    if (state_->request) HttpClient::shared().cancel(state_->request);
    state_->request = 0;
    return state_->kept;
}

}  // namespace hv
