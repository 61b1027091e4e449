/*
 * Finds a JSON data file by trying several folders in order and returning the first one that
 * parses. A file that cannot be opened is passed over silently; one that opens but does not parse
 * is logged before the next is tried.
 */
#include "union/UnionDataFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"

std::vector<std::filesystem::path> UnionDataFile::candidates(const char* file) {
    std::vector<std::filesystem::path> out;
    // An empty variable is ignored, since it would give a path relative to the working folder.
    if (const char* env = std::getenv("HV_RESOURCES"); env && *env) out.emplace_back(std::filesystem::path(env) / file);
    out.emplace_back(std::filesystem::path(hv::Folders::home()) / "Resources" / file);
#ifdef HV_UNION_DATA
    out.emplace_back(std::filesystem::path(HV_UNION_DATA) / file);
#endif
    return out;
}

std::optional<hv::Json> UnionDataFile::read(const char* file) {
    for (const auto& path : candidates(file)) {
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        if (auto json = hv::parseJson(text.str())) return json;
        HV_LOG("Union data: unreadable " + path.string());
    }
    return std::nullopt;
}
