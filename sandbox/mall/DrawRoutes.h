#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class MallBook;
class Sandbox;

// The draws: the catalogue lists, the employee's numbers, the participants, the
// winning-number question, buying shares and my draws, from a DrawBook over the
// catalogue's draws and `seedFile` ("draws.json").
void addDrawRoutes(Sandbox& sandbox, const std::shared_ptr<const MallBook>& mall, const std::filesystem::path& seedFile);

}  // namespace hv::sandbox
