#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Json.h"
#include "sandbox/Answer.h"

namespace hv::sandbox {

class RecordColumns;
class RegionBook;
class EmployeeLedger;
class Sandbox;

// The delivery addresses for one run, seeded from "addresses.json": {"sites": the campus
// site addresses every employee sees, "addresses": own addresses by "userNo", with region
// codes}. Answers carry the regions' names and codes. Every call acts for the token's
// employee: whatever a body names as user or creator is ignored, and another employee's
// address is neither changed nor deleted. Safe from the server's threads.
class AddressBook {
public:
    // The longest consignee and detail a saved address keeps, in characters, and the
    // longest telephone, its dashes and blanks too: an order made from the address
    // keeps its phone within the order's bound, as the address editor does.
    static constexpr std::size_t kConsigneeChars = 20;
    static constexpr std::size_t kDetailChars = 100;
    static constexpr std::size_t kLongestPhone = 20;
    // A region's code: a street's is nine digits.
    static constexpr std::size_t kLongestRegionCode = 20;

    AddressBook(const Json& seed, std::shared_ptr<const RegionBook> regions);
    static std::shared_ptr<AddressBook> load(const std::filesystem::path& seedFile,
                                             std::shared_ptr<const RegionBook> regions);

    Json listOf(const std::string& userNo) const;         // {"datas", "adatas"}
    Json defaultOf(const std::string& userNo) const;      // {"data": the default or null}
    Json remove(const std::string& userNo, long long id);  // {"total": 0 or 1}
    Json makeDefault(const std::string& userNo, long long id);
    // Adds or (with an own "userAddressId") changes an address; 551 for a record the
    // server would not keep (no receiver or telephone, regions that do not nest, a
    // street outside its county, no detail).
    Answer save(const EmployeeLedger& ledger, const std::string& userNo, const Json& data);
    // How many addresses the employee keeps.
    std::size_t countOf(const std::string& userNo) const;

private:
    static const RecordColumns& columns();
    Json shown(const Json& stored) const;
    Json* ownAddress(const std::string& userNo, long long id);
    void keepOneDefault(const std::string& userNo);

    std::shared_ptr<const RegionBook> regions_;
    mutable std::mutex mutex_;
    Json sites_ = Json::array();
    Json addresses_ = Json::array();
    long long nextId_ = 1;
};

// The address service's routes and the default address of an order.
void addAddressRoutes(Sandbox& sandbox, std::shared_ptr<AddressBook> book);

}  // namespace hv::sandbox
