#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The mall's catalogue (a MallBook from `seedFile`) and its pictures (`filesDir`,
// served under the download folder). The lists answer GET without a login.
void addMallRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
