#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class DrawBook;
class MallBook;
class CampusClock;
class OrderCodes;
class Sandbox;

// The draws: the catalogue lists, the employee's numbers, the participants, the
// winning-number question, buying shares and my draws, from a DrawBook over the
// catalogue's draws and `seedFile` ("draws.json"). Gives the book, whose orders the
// till pays.
std::shared_ptr<DrawBook> addDrawRoutes(Sandbox& sandbox, const std::shared_ptr<const MallBook>& mall,
                                        const std::filesystem::path& seedFile, std::shared_ptr<const CampusClock> clock,
                                        std::shared_ptr<OrderCodes> codes);

}  // namespace hv::sandbox
