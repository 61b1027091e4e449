/*
 * Stores the two column lists as separate keyed archives in the Documents folder and reads them
 * back as a pair. Each record goes through its JSON form on the way out, and WebMenu::listFrom
 * rebuilds the list on the way in. List order is kept, since the array is written in the order
 * given.
 */
#include "news/columns/AnnounceColumnFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/MixUtil.h"
#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"

namespace {

std::optional<std::vector<WebMenu>> readColumnArchive(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto root = hv::KeyedArchive::unarchive(bytes.str());
    // An archive whose root is not an array counts as unreadable, which is different from an empty
    // array: that one goes on to listFrom.
    if (!root || !root->is_array()) return std::nullopt;
    return WebMenu::listFrom(&*root);
}

bool writeColumnArchive(const std::string& path, const std::vector<WebMenu>& menus) {
    hv::Json list = hv::Json::array();
    for (const auto& menu : menus) list.push_back(hv::recordToJson(menu));
    std::string error;
    // Mode 0600 lets only the owning user read and write the file. A failed write is logged with
    // its path and reported as false.
    if (hv::Folders::writeFileAtomically(path, hv::KeyedArchive::archive(list), 0600, &error)) return true;
    hv::Log::line("column file " + path + ": " + error);
    return false;
}

}  // namespace

std::string AnnounceColumnFiles::userColumnPath() { return MixUtil::getDocumentDirectory() + "/userColumn.plist"; }

std::string AnnounceColumnFiles::optionalColumnPath() {
    return MixUtil::getDocumentDirectory() + "/optionalColumn.plist";
}

bool AnnounceColumnFiles::exist() {
    // With an error code, a path that cannot be examined yields false instead of an exception.
    // Only presence is tested, so read can still return nothing afterwards.
    std::error_code ec;
    return std::filesystem::is_regular_file(userColumnPath(), ec) &&
           std::filesystem::is_regular_file(optionalColumnPath(), ec);
}

std::optional<AnnounceColumnFiles::Lists> AnnounceColumnFiles::read() {
    auto user = readColumnArchive(userColumnPath());
    auto optional = readColumnArchive(optionalColumnPath());
    if (!user || !optional) return std::nullopt;
    return Lists{std::move(*user), std::move(*optional)};
}

bool AnnounceColumnFiles::write(const std::vector<WebMenu>& userColumns, const std::vector<WebMenu>& optionalColumns) {
    // Both writes run before their results are combined, so a failure of the first does not skip
    // the second.
    bool user = writeColumnArchive(userColumnPath(), userColumns);
    bool optional = writeColumnArchive(optionalColumnPath(), optionalColumns);
    return user && optional;
}
