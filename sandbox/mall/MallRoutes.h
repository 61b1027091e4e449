#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class OlderMallCatalogue;
class Sandbox;

// The mall's catalogue (a MallBook from `seedFile`) and its pictures (`filesDir`,
// served under the download folder). The lists answer GET without a login. Gives the
// catalogue as the older mall pages read it.
std::shared_ptr<const OlderMallCatalogue> addMallRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
