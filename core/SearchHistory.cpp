/*
 * Keeps searched texts in memory and mirrors them to a file that several pages may share. add()
 * reads the file, changes the list, trims it and writes it back whole, so it works without a prior
 * load(). matching() and contains() look at memory alone and see another page's changes only after
 * the next read.
 */
#include "core/SearchHistory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/MixUtil.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Text.h"

std::string SearchHistory::sharedPath() { return MixUtil::getDocumentDirectory() + "/searches.plist"; }

SearchHistory::SearchHistory(std::string path, Order order, std::size_t limit)
    : filename_(std::move(path)), order_(order), limit_(limit) {}

void SearchHistory::load() {
    // Needed because reread() leaves the held texts alone when the path is no regular file.
    searches_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(filename_, ec)) {
        write();
        return;
    }
    reread();
}

void SearchHistory::reread() {
    std::error_code ec;
    // Nothing on disk (or nothing readable there) keeps what is held.
    if (!std::filesystem::is_regular_file(filename_, ec)) return;
    searches_.clear();
    std::ifstream in(filename_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto root = hv::KeyedArchive::unarchive(bytes.str());
    if (!root || !root->is_array()) return;
    // A text repeated in the file keeps its first place; entries that are not strings are skipped.
    for (const auto& entry : *root)
        if (entry.is_string() && !contains(entry.get<std::string>())) searches_.push_back(entry.get<std::string>());
    trim();
}

bool SearchHistory::contains(const std::string& text) const {
    return std::find(searches_.begin(), searches_.end(), text) != searches_.end();
}

bool SearchHistory::write() const {
    hv::Json list = hv::Json::array();
    for (const auto& text : searches_) list.push_back(text);
    return hv::Folders::writeFileAtomically(filename_, hv::KeyedArchive::archive(list));
}

bool SearchHistory::add(const std::string& text) {
    // Another search page sharing the file may have changed it since this one read it.
    reread();
    if (order_ == Order::OldestFirst) {
        // Nothing is written here, so true also means that no write was needed.
        if (contains(text)) return true;
        searches_.push_back(text);
    } else {
        // Erasing first keeps the text unique: adding "b" to a, b, c gives b, a, c.
        std::erase(searches_, text);
        searches_.insert(searches_.begin(), text);
    }
    trim();
    return write();
}

void SearchHistory::trim() {
    // With limit 3 and five texts, two go: the last two newest first, the first two oldest first.
    if (!limit_ || searches_.size() <= limit_) return;
    // The oldest go: at the end newest first, at the start oldest first.
    const auto extra = static_cast<std::ptrdiff_t>(searches_.size() - limit_);
    if (order_ == Order::NewestFirst) searches_.resize(limit_);
    else searches_.erase(searches_.begin(), searches_.begin() + extra);
}

bool SearchHistory::clear() {
    searches_.clear();
    return write();
}

std::vector<std::string> SearchHistory::matching(const std::string& typed) const {
    std::vector<std::string> out;
    for (const auto& text : searches_)
        if (hv::Text::containsInsensitive(text, typed)) out.push_back(text);
    return out;
}
