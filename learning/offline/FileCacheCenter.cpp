#include "learning/offline/FileCacheCenter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/AppDelegate.h"
#include "core/ServerRequest.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/net/HttpClient.h"

namespace {

std::unique_ptr<FileCacheCenter>& centreInstance() {
    static std::unique_ptr<FileCacheCenter> instance;
    return instance;
}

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
    if (!instance) return;
    for (const auto& [id, request] : instance->running_) hv::HttpClient::shared().cancel(request);
    instance.reset();
}

// Always below the app home's Caches, whether or not the launch has set the learning
// cache folder yet.
std::string FileCacheCenter::downloadFolder() { return hv::Folders::caches() + "/kvtCache/coursewarecache"; }

std::string FileCacheCenter::recordFile() { return downloadFolder() + "/coursewareplist/downLoadRecord.plist"; }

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
    if (!root || !root->is_array()) return;
    for (const auto& item : *root) {
        if (!item.is_object()) continue;
        auto record = hv::recordFromJson<CacheFileRecord>(item);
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
    if (!record) {
        records_.push_back(given);
        record = &records_.back();
    }
    switch (record->downLoadState) {
        case CacheFileRecord::Downloading:
            stopTransfer(id);
            record->downLoadState = CacheFileRecord::Paused;
            startWaiting();
            break;
        case CacheFileRecord::None:
        case CacheFileRecord::Paused:
        case CacheFileRecord::Failed:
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
        record->downLoadProcess = 0;
        auto request = hv::HttpRequest::get(fileAddress(*record));
        request.totalTimeout = hv::Seconds(0);  // a big file takes what it takes
        // The client writes the body beside the destination and moves it into place
        // only when the whole of a 2xx answer arrived.
        running_[id] = hv::HttpClient::shared().download(
            std::move(request), record->localUrl(),
            [id](const hv::HttpResponse&) {
                if (centreInstance()) centreInstance()->transferEnded(id, CacheFileRecord::Finished);
            },
            [id](const hv::HttpError& error) {
                hv::Log::line("下載狀態：" + std::to_string(error.status()) + ";下載發生錯誤：" + error.description);
                if (centreInstance()) centreInstance()->transferEnded(id, CacheFileRecord::Failed);
            });
    }
    savePlistFile();
}

void FileCacheCenter::transferEnded(long long fileInfoId, int state) {
    if (!running_.erase(fileInfoId)) return;  // stopped meanwhile
    if (auto* record = find(fileInfoId)) {
        record->downLoadState = state;
        if (state == CacheFileRecord::Finished) record->downLoadProcess = 100;
    }
    startWaiting();
    if (state == CacheFileRecord::Finished)
        hv::NotificationCenter::defaultCenter().post(kFinishedNotice, fileInfoId);
}

void FileCacheCenter::stopTransfer(long long fileInfoId) {
    if (auto it = running_.find(fileInfoId); it != running_.end()) {
        hv::HttpClient::shared().cancel(it->second);
        running_.erase(it);
    }
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), fileInfoId), waiting_.end());
}

void FileCacheCenter::pauseAllSession() {
    std::vector<long long> busy(waiting_.begin(), waiting_.end());
    for (const auto& [id, request] : running_) busy.push_back(id);
    for (long long id : busy) {
        stopTransfer(id);
        if (auto* record = find(id)) record->downLoadState = CacheFileRecord::Paused;
    }
    savePlistFile();
}

void FileCacheCenter::deleteFiles(const std::vector<long long>& fileInfoIds) {
    for (long long id : fileInfoIds) {
        auto it = std::find_if(records_.begin(), records_.end(),
                               [&](const CacheFileRecord& r) { return r.fileInfoId == id; });
        if (it == records_.end()) continue;
        stopTransfer(id);
        std::error_code error;
        const std::string local = it->localUrl();
        if (std::filesystem::exists(local, error) && !std::filesystem::remove(local, error))
            hv::Log::line("緩存文件刪除失敗！");
        records_.erase(it);
    }
    startWaiting();
}

void FileCacheCenter::savePlistFile() const {
    hv::Json list = hv::Json::array();
    for (const auto& record : records_) list.push_back(hv::recordToJson(record));
    hv::Folders::writeFileAtomically(recordFile(), hv::KeyedArchive::archive(list));
}
