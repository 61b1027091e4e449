#pragma once
#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class Sandbox;

// What the routes need of the data folder's files: their bytes, dates counted from
// today, and serving a folder of them.

// The bytes of a file; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& file);

// A server date text ("yyyy-MM-dd'T'00:00:00") for today plus `days`, at local midnight:
// seed files give their dates counted from the day the sandbox runs.
std::string seedDay(long long days);
// The moment `seed[daysKey]` days from today at `seed[timeKey]` ("HH:mm:ss", midnight
// when absent), as a server date text; empty when the seed has no such day.
std::string seedMoment(const Json& seed, const char* daysKey, const char* timeKey);

// Serves every file under `dir` at "<prefix><its path relative to dir>" without a
// login, each registered by name, so only what the folder holds is served.
void serveFiles(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix);

}  // namespace hv::sandbox
