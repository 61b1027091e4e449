#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

// What the server keeps across restarts (sessions, known devices, account changes): small
// JSON files, readable by their owner only, written whole to a temporary file (made
// owner-only as it is made), synced and only then renamed, so that a crash or a full disk
// keeps the old content.

// What a person is told of an act the server could not keep (a full disk): it was not made.
inline constexpr const char* kNotKeptText = "保存失敗，請稍後再試！";

// The file's JSON; null when it is missing or not JSON.
Json readKeptFile(const std::filesystem::path& file);
// Writes `json` to the file (and its folder, when missing); false, the file as it was and
// a line in the log, when it cannot. `written`, when given, sees the temporary file once
// it holds the content, before it takes the file's place.
bool writeKeptFile(const std::filesystem::path& file, const Json& json,
                   const std::function<void(const std::filesystem::path& temp)>& written = {});

}  // namespace hv::sandbox
