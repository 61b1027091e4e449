#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "sandbox/EmployeeLedger.h"

namespace hv::sandbox {

class AccountBook;
class CampusClock;
class PhotoGroupBackers;
class Sandbox;
struct Request;

// One kind of complaints, kept per employee: the list of the employee the seed's
// "owner" names is seeded from its "complaints" at the start, each on the day its
// "createDate" names and listed from then on; every other employee starts with none.
// What an employee files goes in front. Every call acts for the token's employee only.
class ComplaintBook {
public:
    // `accounts` names the filers.
    ComplaintBook(Json seed, std::string formPrefix, long long firstId, std::shared_ptr<const CampusClock> clock,
                  const AccountBook& accounts);

    // The rows of page `page` (from 1) of `size`, and how many there are.
    std::pair<Json, std::size_t> page(const Request& r, long long page, long long size) const;
    // Bounds what one employee files here as the kind `kind` of `ledger`, declared with
    // its bound and refusal: a complaint waits (state "1") until it is dealt with, and
    // past the bound she waits for one first. Her complaints, waiting or dealt with, back
    // the photo groups they name, listed to `backers` under the kind's name; a complaint
    // is filed as it is stored, its group frozen by the claim of its save.
    void declareKind(EmployeeLedger& ledger, PhotoGroupBackers& backers, const std::string& kind, std::size_t most,
                     std::string refusal, EmployeeLedger::Loop loop);
    // Files `record` as given, with a new id and form number, state "1", the filer
    // and the time filed; else the kind's refusal.
    std::optional<std::string> file(const Request& r, Json record);

private:
    Json& listOf(const Request& r);
    // The same as read: none for an employee who has filed nothing, keeping no list for her.
    const Json& readListOf(const std::string& userNo) const;
    std::string nameOf(const std::string& userNo) const;
    static std::size_t waiting(const Json& list);

    Json seed_;
    std::string formPrefix_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long nextId_;
    std::shared_ptr<const CampusClock> clock_;
    const AccountBook& accounts_;
    const EmployeeLedger* ledger_ = nullptr;
    std::string kind_;
};

// Freezes the photo groups of the complaints `seed` gives its "owner", as filing freezes
// a new complaint's: a filed complaint's photos stay whole.
void freezeSeededComplaintGroups(Sandbox& sandbox, const Json& seed);

}  // namespace hv::sandbox
