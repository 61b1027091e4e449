/*
 * Turns a request path into a canned answer: the path is checked, a JSON file is searched for, and
 * its content becomes the answer whole or is unpacked from an envelope. lookup() runs these steps
 * in order and returns early when one fails, with the state telling which. find() does not check
 * its argument, so a path from a request has to pass isSafePath() first.
 */
#include "sandbox/DataFolder.h"

#include <algorithm>
#include <fstream>
#include <vector>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

bool DataFolder::isSafePath(const std::string& path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    // The bound includes the size so that a trailing slash is caught: for "a/" the second round
    // starts at 2 and finds an empty segment.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (segment.find('\\') != std::string_view::npos || segment.find('\0') != std::string_view::npos)
            return false;
        start = end + 1;
    }
    return true;
}

std::filesystem::path DataFolder::find(const std::string& relative) const {
    std::error_code ec;
    // The error code overloads make an absent file or folder count as not found instead of
    // throwing.
    if (auto top = dir_ / relative; std::filesystem::is_regular_file(top, ec)) return top;
    std::vector<std::filesystem::path> modules;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) modules.push_back(it->path());
    // Directory iteration has no set order; sorting makes the same module win each time two hold
    // the file.
    std::sort(modules.begin(), modules.end());
    for (const auto& module : modules)
        if (auto file = module / relative; std::filesystem::is_regular_file(file, ec)) return file;
    return {};
}

DataFolder::Entry DataFolder::lookup(const std::string& path) const {
    Entry entry;
    if (!isSafePath(path)) return entry;
    auto file = find(path + ".json");
    if (file.empty()) return entry;
    auto parsed = readJsonFile(file);
    if (!parsed) {
        HV_LOG("sandbox: data file " + file.string() + " is not valid JSON; answering 500");
        entry.state = State::Broken;
        entry.answer = Answer::json(Json{{"errormessage", "sandbox data file is not valid JSON: " + path}}, 500);
        return entry;
    }
    entry.state = State::Found;
    // A "$answer" that is not an object does not make an envelope, and the whole file is sent.
    const Json* envelope = parsed->is_object() ? jsonFind(*parsed, "$answer") : nullptr;
    if (!envelope || !envelope->is_object()) {
        entry.answer = Answer::json(*parsed);
        return entry;
    }
    entry.answer.status = static_cast<int>(jsonInt(*envelope, "status", 200));
    entry.answer.contentType = jsonText(*envelope, "contentType", "application/json");
    if (const Json* login = jsonFind(*envelope, "login"); login && login->is_boolean())
        entry.login = login->get<bool>();
    if (const Json* body = jsonFind(*parsed, "body")) {
        entry.answer.body = body->is_string() ? body->get<std::string>() : body->dump();
    }
    return entry;
}

}  // namespace hv::sandbox
