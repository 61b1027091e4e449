#include "sandbox/account/KnownDevices.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "sandbox/KeptFile.h"

namespace hv::sandbox {

KnownDevices::~KnownDevices() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

bool KnownDevices::contains(const std::string& userNo, const std::string& device) const {
    if (device.empty()) return false;
    const std::string digest = sha256Hex(device);
    std::lock_guard lock(mutex_);
    auto it = devices_.find(userNo);
    return it != devices_.end() && it->second.count(digest) > 0;
}

void KnownDevices::add(const std::string& userNo, const std::string& device) {
    if (device.empty()) return;
    const std::string digest = sha256Hex(device);
    std::lock_guard lock(mutex_);
    auto& mine = devices_[userNo];
    const bool known = mine.count(digest) > 0;
    mine[digest] = ++uses_;
    if (!known && mine.size() > kPerAccount)
        mine.erase(std::min_element(mine.begin(), mine.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; }));
    // A known device's new use is written with the next change, not on its own.
    if (!known) changedLocked();
}

std::size_t KnownDevices::countOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(userNo);
    return it == devices_.end() ? 0 : it->second.size();
}

void KnownDevices::keepIn(std::filesystem::path file) {
    const Json kept = readKeptFile(file);
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    if (kept.is_object())
        for (const auto& [userNo, digests] : kept.items()) {
            if (!digests.is_array()) continue;
            // From the least recently used; a file of a longer list keeps its last few.
            auto& mine = devices_[userNo];
            for (const auto& digest : digests)
                if (digest.is_string()) mine[digest.get<std::string>()] = ++uses_;
            while (mine.size() > kPerAccount)
                mine.erase(std::min_element(mine.begin(), mine.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; }));
        }
    changedLocked();
    if (!writer_.joinable()) writer_ = std::thread([this] { writeLoop(); });
}

void KnownDevices::flush() {
    std::unique_lock lock(mutex_);
    if (file_.empty()) return;
    const auto wanted = changes_;
    written_.wait(lock, [&] { return changesWritten_ >= wanted || !writer_.joinable(); });
}

void KnownDevices::changedLocked() {
    ++changes_;
    if (!file_.empty()) changed_.notify_one();
}

void KnownDevices::writeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || changes_ != changesWritten_; });
        if (changes_ == changesWritten_) return;  // stopping, with everything written
        // The content is taken under the lock, and written without it.
        const auto taking = changes_;
        Json content = Json::object();
        for (const auto& [userNo, mine] : devices_) {
            std::vector<std::pair<unsigned long long, std::string>> byUse;
            for (const auto& [digest, used] : mine) byUse.emplace_back(used, digest);
            std::sort(byUse.begin(), byUse.end());
            Json list = Json::array();
            for (const auto& entry : byUse) list.push_back(entry.second);
            content[userNo] = std::move(list);
        }
        const auto file = file_;
        lock.unlock();
        writeKeptFile(file, content);
        lock.lock();
        changesWritten_ = taking;
        written_.notify_all();
    }
}

}  // namespace hv::sandbox
