#pragma once
#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the server keeps across restarts (sessions, known devices): small JSON files,
// readable by their owner only, written whole to a temporary file and renamed, so a
// crash keeps the old content.

// The file's JSON; null when it is missing or not JSON.
Json readKeptFile(const std::filesystem::path& file);
// Writes `json` to the file (and its folder, when missing); says in the log when it cannot.
void writeKeptFile(const std::filesystem::path& file, const Json& json);

}  // namespace hv::sandbox
