/*
 * Downloads a document to a temporary file and moves it over the destination only when the answer
 * is 200 and the content is a PDF. Progress calls pass through progressed, while success and
 * failure both finish in ended, which reports the status, settles the file and calls onFinished
 * last.
 */
#include "learning/offline/DocumentFetcher.h"

#include <filesystem>

#include "platform/core/Guarded.h"
#include "platform/draw/PdfDocument.h"
#include "platform/foundation/Folders.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

std::shared_ptr<DocumentFetcher> DocumentFetcher::make(std::string url, std::string destination) {
    return std::shared_ptr<DocumentFetcher>(new DocumentFetcher(std::move(url), std::move(destination)));
}

DocumentFetcher::~DocumentFetcher() {
    // A request_ of 0 means nothing is running, as ended resets it; a fetcher dropped midway
    // cancels its transfer and removes the partial file.
    if (request_) hv::HttpClient::shared().cancel(request_);
    std::error_code error;
    if (!temporary_.empty()) std::filesystem::remove(temporary_, error);
}

void DocumentFetcher::start() {
    // The body goes to a file of its own beside the target: the target changes only
    // once a whole document is in.
    temporary_ = destination_ + ".fetching";
    hv::HttpClient::DownloadOptions options;
    options.progress = hv::guarded(this, [this](const hv::DownloadProgress& progress) { progressed(progress); });
    request_ = hv::HttpClient::shared().download(
        hv::HttpRequest::get(url_), temporary_, std::move(options),
        hv::guarded(this, [this](const hv::HttpResponse& answer) { ended(answer.status); }),
        hv::guarded(this, [this](const hv::HttpError& error) { ended(error.status()); }));
}

void DocumentFetcher::progressed(const hv::DownloadProgress& progress) {
    if (status_ == 0) {
        status_ = progress.status;
        if (onResponse) onResponse(status_);
    }
    if (onProgress) onProgress(progress.written, progress.expected < 0 ? 0 : progress.expected);
}

void DocumentFetcher::ended(long status) {
    request_ = 0;
    // An answer that brought no progress call has not reported its status yet, so it is reported
    // here, ahead of onFinished.
    if (status_ == 0 && status != 0 && onResponse) onResponse(status);
    std::error_code error;
    bool written = false;
    if (status == 200 && hv::PdfDocument::isPdf(temporary_)) {
        std::filesystem::rename(temporary_, destination_, error);
        // Kept before the calls below reuse error.
        written = !error;
    }
    std::filesystem::remove(temporary_, error);
    if (written) std::filesystem::last_write_time(destination_, std::filesystem::file_time_type::clock::now(), error);
    if (onFinished) onFinished(status, written);
}
