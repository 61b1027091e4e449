#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Clock.h"
#include "platform/net/DownloadProgress.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/ResumeData.h"

namespace hv {

struct HttpError;
struct HttpResponse;

// One download that can stop and go on later, driven from the main thread: the transfer
// runs on the HTTP client's thread and every callback comes on the main loop. It reports
// bytes and speed as the body arrives; a pause, a failure or a cut connection leaves the
// bytes in the partial file and hands back the resume data that goes on from them (in
// this run or a later one).
class ResumableDownload {
public:
    struct Progress : DownloadProgress {
        double bytesPerSecond = 0;  // over the last interval of at least kRateInterval
    };
    using ProgressHandler = std::function<void(const Progress&)>;
    using FinishHandler = std::function<void(const HttpResponse&)>;
    // The resume data to go on from, when a part was kept.
    using FailureHandler = std::function<void(const HttpError&, const std::optional<ResumeData>&)>;

    // The speed is measured anew at most this often, so a burst of small reports does not
    // make it jump about.
    static constexpr Seconds kRateInterval{0.5};

    ResumableDownload(HttpRequest request, std::filesystem::path destination);
    // Stops a running transfer (its part stays).
    ~ResumableDownload();
    ResumableDownload(const ResumableDownload&) = delete;
    ResumableDownload& operator=(const ResumableDownload&) = delete;

    // Starts (or goes on from `from`); the handlers run on the main loop, one of the last
    // two exactly once unless paused first.
    void start(std::optional<ResumeData> from, ProgressHandler onProgress, FinishHandler onFinished,
               FailureHandler onFailed);
    // Stops the transfer without a callback; the resume data of what arrived, if any.
    std::optional<ResumeData> pause();
    bool isRunning() const;

private:
    struct State;
    HttpRequest request_;
    std::filesystem::path destination_;
    std::shared_ptr<State> state_;
};

}  // namespace hv
