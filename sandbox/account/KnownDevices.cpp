/*
 * Remembers, for each account, the digests of its devices, each with the number of its last use
 * taken from the one counter uses_, so the smallest number marks the device to forget. Identifiers
 * are hashed before mutex_ is taken, which keeps the lock to map work. keepIn() first merges a
 * file into these maps and then installs the writer, whose callback contentOfFile() turns the maps
 * back into JSON.
 */
#include "sandbox/account/KnownDevices.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "sandbox/KeptFile.h"

namespace hv::sandbox {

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
    // A fresh number on every use moves a device already known to the recent end.
    mine[digest] = ++uses_;
    // The new digest has the highest number, so the one erased is another: the 17th device pushes
    // out the least recently used of the 16.
    if (!known && mine.size() > kPerAccount)
        mine.erase(std::min_element(mine.begin(), mine.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; }));
    // A known device's new use is written with the next change, not on its own.
    if (!known && writer_) writer_->changed();
}

std::size_t KnownDevices::countOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(userNo);
    return it == devices_.end() ? 0 : it->second.size();
}

void KnownDevices::keepIn(std::filesystem::path file) {
    const Json kept = readKeptFile(file);
    {
        std::lock_guard lock(mutex_);
        if (kept.is_object())
            for (const auto& [userNo, digests] : kept.items()) {
                if (!digests.is_array()) continue;
                // From the least recently used; a file of a longer list keeps its last few.
                auto& mine = devices_[userNo];
                // The file holds order, not numbers: with uses_ at 0, a list of two digests gets 1
                // and 2. A digest listed twice keeps its later place.
                for (const auto& digest : digests)
                    if (digest.is_string()) mine[digest.get<std::string>()] = ++uses_;
                while (mine.size() > kPerAccount)
                    mine.erase(std::min_element(mine.begin(), mine.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; }));
            }
    }
    // A second file replaces the first, to which what is left is written as it goes.
    auto next = std::make_unique<KeptFileWriter>(std::move(file), [this] { return contentOfFile(); });
    {
        // The old writer leaves the lock's scope in `next` and is destroyed afterwards: its last
        // write calls contentOfFile(), which takes mutex_ and would deadlock here.
        std::lock_guard lock(mutex_);
        std::swap(writer_, next);
    }
}

void KnownDevices::flush() {
    if (writer_) writer_->flush();
}

// Takes mutex_ itself, so it must not be called with the lock held.
Json KnownDevices::contentOfFile() const {
    std::lock_guard lock(mutex_);
    Json content = Json::object();
    for (const auto& [userNo, mine] : devices_) {
        // The map is ordered by digest, so the pairs put the use number first to sort by it.
        std::vector<std::pair<unsigned long long, std::string>> byUse;
        for (const auto& [digest, used] : mine) byUse.emplace_back(used, digest);
        std::sort(byUse.begin(), byUse.end());
        Json list = Json::array();
        for (const auto& entry : byUse) list.push_back(entry.second);
        content[userNo] = std::move(list);
    }
    return content;
}

}  // namespace hv::sandbox
