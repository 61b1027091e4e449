#pragma once
#include <filesystem>
#include <string>

namespace hv::sandbox {

class Sandbox;

// Serves every file under `dir` at "<prefix><its path relative to dir>" without a
// login, each registered by name, so only what the folder holds is served.
void serveFiles(Sandbox& sandbox, const std::filesystem::path& dir, const std::string& prefix);

}  // namespace hv::sandbox
