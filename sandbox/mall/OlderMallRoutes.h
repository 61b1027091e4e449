#pragma once
#include <memory>

namespace hv::sandbox {

class MallBook;
class OlderMallCatalogue;
class Sandbox;

// The "nau/groupon_*" paths of the older mall pages and the home adverts' look-ups,
// answered from the mall book, open to all. Gives the catalogue, which the favourites
// book reads whole records from.
std::shared_ptr<const OlderMallCatalogue> addOlderMallRoutes(Sandbox& sandbox, std::shared_ptr<const MallBook> book);

}  // namespace hv::sandbox
