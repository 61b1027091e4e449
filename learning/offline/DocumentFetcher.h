#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

// Fetches one document into the learning cache: the answer's status as soon as it is
// known, its progress, and at the end the file in place. Only a whole 200 body that is
// a PDF becomes the file, written atomically; any other answer leaves the cache as it
// was and hands on its real status.
class DocumentFetcher : public std::enable_shared_from_this<DocumentFetcher> {
public:
    static std::shared_ptr<DocumentFetcher> make(std::string url, std::string destination);
    ~DocumentFetcher();

    std::function<void(long status)> onResponse;
    std::function<void(std::int64_t received, std::int64_t expected)> onProgress;
    // Status 200 with the file written, else the status (0: no answer) and nothing written.
    std::function<void(long status, bool written)> onFinished;

    void start();

private:
    DocumentFetcher(std::string url, std::string destination)
        : url_(std::move(url)), destination_(std::move(destination)) {}
    void progressed(const hv::DownloadProgress& progress);
    void ended(long status);

    std::string url_, destination_, temporary_;
    long status_ = 0;
    hv::RequestId request_ = 0;
};
