#pragma once
#include <filesystem>
#include <string>

namespace hv::sandbox {

class Sandbox;

// What the routes need of the data folder's files: their bytes, dates counted from
// today, and serving a folder of them.

// The bytes of a file; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& file);

// A server date text ("yyyy-MM-dd'T'00:00:00") for today plus `days`, at local midnight:
// seed files give their dates counted from the day the sandbox runs.
std::string seedDay(long long days);

// Serves every file under `dir` at "<prefix><its path relative to dir>" without a
// login, each registered by name, so only what the folder holds is served.
void serveFiles(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix);

}  // namespace hv::sandbox
