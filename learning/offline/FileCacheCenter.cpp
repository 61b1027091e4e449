/*
 * Keeps a stored list of files and drives their downloads through a queue with a fixed number of
 * slots. A tap enters through dealFile, which marks the record and queues its id; startWaiting
 * moves ids from waiting_ to running_ and starts the transfers, whose callbacks return through
 * progressArrived, transferFailed and transferEnded. The record's state, waiting_ and running_
 * have to agree, so a caller of stopTransfer must set the new state or drop the record itself.
 * Whatever frees a slot calls startWaiting again, except pauseAllSession, which empties the queue.
 */
#include "learning/offline/FileCacheCenter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/net/HttpError.h"
#include "platform/net/ResumableDownload.h"

namespace {

// Holds the instance by reference so that shared() can fill it and resetForTesting() can empty it.
// The transfer callbacks test it directly instead of calling shared(), which would create a new
// centre for a late report.
std::unique_ptr<FileCacheCenter>& centreInstance() {
    static std::unique_ptr<FileCacheCenter> instance;
    return instance;
}

// The record keeps only the relative part; the base is read at each start of a transfer, so a
// changed base counts from the next start on.
std::string fileAddress(const CacheFileRecord& record) {
    return ServerRequest::joinUrl(ServerRequest::joinUrl(AppDelegate::shared().baseUrlStrKvtImg, "resources/download/"),
                                  record.downLoadUrl);
}

}  // namespace

FileCacheCenter& FileCacheCenter::shared() {
    auto& instance = centreInstance();
    if (!instance) instance.reset(new FileCacheCenter());
    return *instance;
}

void FileCacheCenter::resetForTesting() {
    auto& instance = centreInstance();
    instance.reset();  // the running transfers stop with it
}

// Always below the app home's Caches, whether or not the launch has set the learning
// cache folder yet.
std::string FileCacheCenter::downloadFolder() { return hv::Folders::caches() + "/kvtCache/coursewarecache"; }

std::string FileCacheCenter::recordFile() { return downloadFolder() + "/coursewareplist/downLoadRecord.plist"; }

// Defined here because the header only declares hv::ResumableDownload, and destroying the
// unique_ptr inside Running needs the complete type.
FileCacheCenter::~FileCacheCenter() = default;

std::uint64_t FileCacheCenter::calculateFreeDiskSpace() {
    const auto free = hv::DiskSpace::available(downloadFolder());
    // The comparison comes first because the subtraction is unsigned and would wrap round to a
    // huge number. With 1 GiB free, 1073741824 - 206158430 leaves 867583394 bytes; with 100 MiB
    // free the answer is 0.
    return free && *free > kReservedBytes ? *free - kReservedBytes : 0;
}

FileCacheCenter::FileCacheCenter() {
    std::error_code error;
    std::filesystem::create_directories(downloadFolder(), error);
    if (error) hv::Log::line("緩存文件中心創建緩存文件夾失敗！");
    std::filesystem::create_directories(downloadFolder() + "/coursewareplist", error);
    if (error) hv::Log::line("緩存文件中心創建緩存plist文件夾失敗！");
    hv::Folders::removeInterruptedWrites(recordFile());
    std::string bytes;
    if (auto file = std::filesystem::path(recordFile()); std::filesystem::exists(file, error)) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto root = hv::KeyedArchive::unarchive(bytes);
    // A list that cannot be decoded, or is no array, leaves the centre empty; the next save then
    // writes a new one.
    if (!root || !root->is_array()) return;
    for (const auto& item : *root) {
        if (!item.is_object()) continue;
        auto record = hv::recordFromJson<CacheFileRecord>(item);
        // Every lookup goes by id, so a record without one could never be found again. Of two
        // records with the same id the first is kept.
        if (!record.fileInfoId || recordOf(*record.fileInfoId)) continue;
        // Nothing runs for a file left waiting or downloading by an earlier run: it is
        // paused, so that its control can start it again.
        if (record.downLoadState == CacheFileRecord::Waiting || record.downLoadState == CacheFileRecord::Downloading)
            record.downLoadState = CacheFileRecord::Paused;
        records_.push_back(std::move(record));
    }
}

const CacheFileRecord* FileCacheCenter::recordOf(long long fileInfoId) const {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const CacheFileRecord& r) { return r.fileInfoId == fileInfoId; });
    return it == records_.end() ? nullptr : &*it;
}

// Casting away const is sound since this method is not const itself. The pointer lasts only until
// records_ grows or loses an element, which is why callbacks carry the id and look the record up
// again.
CacheFileRecord* FileCacheCenter::find(long long fileInfoId) { return const_cast<CacheFileRecord*>(recordOf(fileInfoId)); }

int FileCacheCenter::queryDownloadState(long long fileInfoId) const {
    const auto* record = recordOf(fileInfoId);
    return record ? record->downLoadState : CacheFileRecord::None;
}

bool FileCacheCenter::checkFileIsDownloaded(long long fileInfoId) const {
    return queryDownloadState(fileInfoId) == CacheFileRecord::Finished;
}

void FileCacheCenter::dealFile(const CacheFileRecord& given) {
    if (!given.fileInfoId) return;
    const long long id = *given.fileInfoId;
    auto* record = find(id);
    // What is already held wins over what was given: the caller's copy is used only for an id seen
    // for the first time.
    if (!record) {
        records_.push_back(given);
        record = &records_.back();
    }
    switch (record->downLoadState) {
        case CacheFileRecord::Downloading:
            // Pausing frees a slot, so the queue moves on at once. With 1 and 2 running and 3
            // waiting, a tap on 1 pauses it and starts 3; a second tap on 1 puts it at the back of
            // the queue until 2 or 3 ends.
            record->resumeData = stopTransfer(id);
            record->downLoadState = CacheFileRecord::Paused;
            startWaiting();
            break;
        case CacheFileRecord::None:
        case CacheFileRecord::Paused:
        case CacheFileRecord::Failed:
            // The state has to be Waiting before startWaiting runs, as that drops queued ids whose
            // record says anything else.
            record->downLoadState = CacheFileRecord::Waiting;
            waiting_.push_back(id);
            startWaiting();
            break;
        default:
            return;
    }
    savePlistFile();
}

void FileCacheCenter::startWaiting() {
    while (running_.size() < kMaxRunning && !waiting_.empty()) {
        const long long id = waiting_.front();
        waiting_.pop_front();
        auto* record = find(id);
        if (!record || record->downLoadState != CacheFileRecord::Waiting) continue;
        record->downLoadState = CacheFileRecord::Downloading;
        auto request = hv::HttpRequest::get(fileAddress(*record));
        request.totalTimeout = hv::Seconds(0);  // a big file takes what it takes
        // The body waits in a partial file beside the destination and is moved into place
        // only when the whole of a 2xx answer arrived; a stop keeps the part to go on from.
        auto download = std::make_unique<hv::ResumableDownload>(std::move(request), record->localUrl());
        auto* started = download.get();
        // Entered before start() because the callbacks ignore an id that is not in running_. The
        // time of the start is the first mark for the timed saves.
        running_[id] = Running{std::move(download), 0, 0, hv::Clock::current()->now()};
        // The resume data stays on the record until the file is done and is stored as the
        // body arrives: a run that ends mid-transfer still goes on from the part next time.
        started->start(
            hv::ResumeData::decode(record->resumeData),
            [id](const hv::ResumableDownload::Progress& p) {
                if (centreInstance()) centreInstance()->progressArrived(id, p, p.bytesPerSecond);
            },
            [id](const hv::HttpResponse&) {
                if (centreInstance()) centreInstance()->transferEnded(id, CacheFileRecord::Finished, "");
            },
            [id](const hv::HttpError& error, const std::optional<hv::ResumeData>& resume) {
                hv::Log::line("下載狀態：" + std::to_string(error.status()) + ";下載發生錯誤：" + error.description);
                // A failure that brings no resume data clears what the record held.
                if (centreInstance()) centreInstance()->transferFailed(id, error, resume ? resume->encode() : "");
            });
    }
    savePlistFile();
}

void FileCacheCenter::progressArrived(long long fileInfoId, const hv::DownloadProgress& progress,
                                      double bytesPerSecond) {
    auto* record = find(fileInfoId);
    auto run = running_.find(fileInfoId);
    if (!record || run == running_.end()) return;
    run->second.status = progress.status;
    if (progress.status != 200 && progress.status != 206) {
        hv::Log::line("下載狀態：" + std::to_string(progress.status));
        return;
    }
    // A file of unknown length cannot be measured against the disk: it downloads, and
    // its share stays unknown until it is done.
    if (progress.expected >= 0 && calculateFreeDiskSpace() < std::uint64_t(progress.expected)) {
        // The check is repeated with each report, so a disk filled by something else also stops
        // the transfer. stopTransfer erases the entry that run points to, so run must not be used
        // after it.
        record->resumeData = stopTransfer(fileInfoId);
        record->downLoadState = CacheFileRecord::Paused;
        savePlistFile();
        changed(fileInfoId);
        MixUtil::showError("手機內存不足，無法下載");
        startWaiting();
        return;
    }
    if (!progress.validator.empty())
        record->resumeData = hv::ResumeData{progress.validator, progress.written}.encode();
    if (progress.expected > 0) {
        record->fileSize = progress.expected;
        // 3000000 bytes written of 12000000 expected give 25.0: a percentage, not a fraction.
        record->downLoadProcess = double(progress.written) * 100.0 / double(progress.expected);
    }
    record->downLoadRate = bytesPerSecond;
    const auto now = hv::Clock::current()->now();
    // Each save rewrites the whole list, so it isn't done for every report. After a save at
    // 1000000 bytes the next comes at 1262144 bytes or after two seconds, whichever is first;
    // observers are still told every time.
    if (progress.written - run->second.savedBytes >= kSaveEveryBytes ||
        now - run->second.savedAt >= hv::Seconds(kSaveEverySeconds)) {
        run->second.savedBytes = progress.written;
        run->second.savedAt = now;
        savePlistFile();
    }
    changed(fileInfoId);
}

void FileCacheCenter::changed(long long fileInfoId) const {
    hv::NotificationCenter::defaultCenter().post(kProgressNotice, fileInfoId);
}

void FileCacheCenter::transferFailed(long long fileInfoId, const hv::HttpError& error, std::string resumeData) {
    auto run = running_.find(fileInfoId);
    if (run == running_.end()) return;  // stopped meanwhile
    // A body that began with a good status and broke off (the network went, the app's
    // disk refused) is paused with its part; a refusal or no answer at all is an error.
    const bool bodyBegan = run->second.status == 200 || run->second.status == 206;
    // The status is the one progressArrived noted, and has to be read before transferEnded erases
    // the entry. A 206 whose connection breaks becomes Paused, a 404 becomes Failed; dealFile
    // queues either again.
    const bool paused = bodyBegan && error.kind != hv::HttpError::Kind::Status;
    transferEnded(fileInfoId, paused ? CacheFileRecord::Paused : CacheFileRecord::Failed, std::move(resumeData));
}

void FileCacheCenter::transferEnded(long long fileInfoId, int state, std::string resumeData) {
    auto it = running_.find(fileInfoId);
    if (it == running_.end()) return;  // stopped meanwhile
    running_.erase(it);  // its callbacks hold what they need: it may go at once
    if (auto* record = find(fileInfoId)) {
        record->downLoadState = state;
        record->resumeData = std::move(resumeData);
        if (state == CacheFileRecord::Finished) record->downLoadProcess = 100;
    }
    // The slot is free by now, and startWaiting also stores the list, even with nothing waiting,
    // so the new state is on disk before observers hear of it.
    startWaiting();
    changed(fileInfoId);
    if (state == CacheFileRecord::Finished)
        hv::NotificationCenter::defaultCenter().post(kFinishedNotice, fileInfoId);
}

// Leaves the record untouched: the caller stores the returned resume data, or drops it along with
// the record. A file neither running nor waiting gets back the data it already has.
std::string FileCacheCenter::stopTransfer(long long fileInfoId) {
    std::string resumeData;
    if (auto it = running_.find(fileInfoId); it != running_.end()) {
        if (auto kept = it->second.download->pause()) resumeData = kept->encode();
        running_.erase(it);
    } else if (const auto* record = recordOf(fileInfoId)) {
        resumeData = record->resumeData;  // waiting: what it had stays
    }
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), fileInfoId), waiting_.end());
    return resumeData;
}

void FileCacheCenter::pauseAllSession() {
    // The ids are copied first because stopTransfer erases from both containers. startWaiting is
    // not called in the loop, or a freed slot would start a file about to be paused.
    std::vector<long long> busy(waiting_.begin(), waiting_.end());
    for (const auto& [id, run] : running_) busy.push_back(id);
    for (long long id : busy) {
        std::string resumeData = stopTransfer(id);
        if (auto* record = find(id)) {
            record->downLoadState = CacheFileRecord::Paused;
            record->resumeData = std::move(resumeData);
        }
        changed(id);
    }
    savePlistFile();
}

void FileCacheCenter::deleteFiles(const std::vector<long long>& fileInfoIds) {
    for (long long id : fileInfoIds) {
        auto it = std::find_if(records_.begin(), records_.end(),
                               [&](const CacheFileRecord& r) { return r.fileInfoId == id; });
        if (it == records_.end()) continue;
        // Stopped before its files are removed, so that no transfer is still writing them. The
        // iterator stays valid, since stopTransfer changes the queue and the running map but not
        // records_.
        stopTransfer(id);
        std::error_code error;
        const std::string local = it->localUrl();
        if (std::filesystem::exists(local, error) && !std::filesystem::remove(local, error))
            hv::Log::line("緩存文件刪除失敗！");
        hv::ResumeData::discard(local);
        records_.erase(it);
    }
    // Fills the slots the deleted files held and stores the shortened list in the same call.
    startWaiting();
}

void FileCacheCenter::savePlistFile() const {
    hv::Json list = hv::Json::array();
    for (const auto& record : records_) list.push_back(hv::recordToJson(record));
    hv::Folders::writeFileAtomically(recordFile(), hv::KeyedArchive::archive(list));
}
