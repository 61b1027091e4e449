#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "learning/offline/CacheFileRecord.h"

namespace hv {
class ResumableDownload;
struct DownloadProgress;
struct HttpError;
}

// The one download centre of the learning module: the list of files ever queued, their
// downloads (at most two at a time, the others waiting in order) and the list kept in
// the learning cache so that it outlives the run. Everything here runs on the main
// thread; the transfers run on the HTTP client's thread and report back to it.
class FileCacheCenter {
public:
    static constexpr std::size_t kMaxRunning = 2;
    static constexpr const char* kFinishedNotice = "downLoadFinishedNotice";
    // Posted (object: the file identity) when a record's progress or state changed.
    static constexpr const char* kProgressNotice = "downLoadProgressNotice";
    // Kept free on the volume beside the downloads: 0.192 GiB.
    static constexpr std::uint64_t kReservedBytes = std::uint64_t(0.192 * (1ull << 30));
    // While a file downloads, its progress and resume data are stored once this much more
    // arrived or this long passed, so that a run ended mid-transfer goes on from its part.
    static constexpr std::int64_t kSaveEveryBytes = 256 * 1024;
    static constexpr double kSaveEverySeconds = 2;

    static FileCacheCenter& shared();
    ~FileCacheCenter();
    // Forgets the instance (each test has its own app home).
    static void resetForTesting();

    // The folder of the finished files and the file of the stored list.
    static std::string downloadFolder();
    static std::string recordFile();

    const std::vector<CacheFileRecord>& cacheFileArray() const { return records_; }
    const CacheFileRecord* recordOf(long long fileInfoId) const;
    // The state of a file; None when the centre holds no record of it.
    int queryDownloadState(long long fileInfoId) const;
    bool checkFileIsExists(long long fileInfoId) const { return recordOf(fileInfoId) != nullptr; }
    bool checkFileIsDownloaded(long long fileInfoId) const;

    // The one action behind a download control: pauses a file that is downloading,
    // (re)queues one that is none, paused or failed, leaves waiting and finished ones.
    void dealFile(const CacheFileRecord& record);
    // Pauses every download, the waiting ones too.
    void pauseAllSession();
    // Downloads waiting or running.
    int getCurrentTaskNum() const { return int(waiting_.size() + running_.size()); }
    // Stops the files' transfers and removes their records and their own files.
    void deleteFiles(const std::vector<long long>& fileInfoIds);
    void savePlistFile() const;
    // Bytes the volume of the download folder can still take for downloads: its free
    // space less the reserve, 0 when it cannot be read.
    static std::uint64_t calculateFreeDiskSpace();

private:
    FileCacheCenter();
    CacheFileRecord* find(long long fileInfoId);
    void startWaiting();
    void progressArrived(long long fileInfoId, const hv::DownloadProgress& progress, double bytesPerSecond);
    void transferEnded(long long fileInfoId, int state, std::string resumeData);
    void transferFailed(long long fileInfoId, const hv::HttpError& error, std::string resumeData);
    // Stops a transfer or takes the file out of the queue; the resume data of what arrived.
    std::string stopTransfer(long long fileInfoId);
    void changed(long long fileInfoId) const;

    std::vector<CacheFileRecord> records_;
    std::deque<long long> waiting_;
    struct Running {
        std::unique_ptr<hv::ResumableDownload> download;
        long status = 0;  // of the answer whose body is arriving; 0 before its first bytes
        std::int64_t savedBytes = 0;
        std::chrono::steady_clock::time_point savedAt{};
    };
    std::map<long long, Running> running_;  // by file identity
};
