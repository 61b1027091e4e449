/*
 * Keeps the recent search keys in memory and mirrors them to an archive file. The constructor
 * reads nothing, so load has to run before the list holds the file's keys; add and clear change
 * the list and then write it whole. matching filters the list in its kept order.
 */
#include "news/search/AnnounceSearchHistory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/MixUtil.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Text.h"

std::string AnnounceSearchHistory::defaultPath() { return MixUtil::getDocumentDirectory() + "/accountSearches.plist"; }

AnnounceSearchHistory::AnnounceSearchHistory(std::string path) : filename_(std::move(path)) {}

void AnnounceSearchHistory::load() {
    searches_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(filename_, ec)) {
        write();
        return;
    }
    std::ifstream in(filename_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto root = hv::KeyedArchive::unarchive(bytes.str());
    if (!root || !root->is_array()) return;
    // Entries that are not text are skipped, and those past the first 20 are left out.
    for (const auto& key : *root)
        if (key.is_string() && searches_.size() < kMaxKeys) searches_.push_back(key.get<std::string>());
}

bool AnnounceSearchHistory::write() const {
    hv::Json list = hv::Json::array();
    for (const auto& key : searches_) list.push_back(key);
    return hv::Folders::writeFileAtomically(filename_, hv::KeyedArchive::archive(list));
}

bool AnnounceSearchHistory::add(const std::string& key) {
    // Erasing first keeps the key unique: adding c to a, b, c gives c, a, b. A new key on a full
    // list makes 21, and the resize drops the oldest.
    std::erase(searches_, key);
    searches_.insert(searches_.begin(), key);
    if (searches_.size() > kMaxKeys) searches_.resize(kMaxKeys);
    return write();
}

bool AnnounceSearchHistory::clear() {
    searches_.clear();
    return write();
}

std::vector<std::string> AnnounceSearchHistory::matching(const std::string& text) const {
    if (text.empty()) return searches_;
    std::vector<std::string> out;
    for (const auto& key : searches_)
        if (hv::Text::containsInsensitive(key, text)) out.push_back(key);
    return out;
}
