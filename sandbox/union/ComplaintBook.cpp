/*
 * Keeps each employee's complaints in memory as a JSON array under her number, with one mutex
 * guarding the arrays and the id counter. The constructor fills the owner's array from the seed,
 * filing puts new records in front, and paging copies out the rows already due. Once a kind is
 * declared, the ledger and the photo-group backers read the same arrays through callbacks, so the
 * book must outlive their use of them.
 */
#include "sandbox/union/ComplaintBook.h"

#include <algorithm>

#include "sandbox/EmployeeLedger.h"
#include "sandbox/PhotoGroupBackers.h"

#include <cstdio>

#include "sandbox/AccountBook.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Request.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

ComplaintBook::ComplaintBook(Json seed, std::string formPrefix, long long firstId, std::shared_ptr<const CampusClock> clock,
                             const AccountBook& accounts)
    : seed_(std::move(seed)), formPrefix_(std::move(formPrefix)), nextId_(firstId), clock_(std::move(clock)),
      accounts_(accounts) {
    // The samples are the owner's own filings, photo groups included: nobody else's.
    const std::string owner = jsonText(seed_, "owner");
    // Without an owner there is nobody to file the samples under, so the book starts empty.
    if (owner.empty()) return;
    Json& list = byUser_[owner] = Json::array();
    if (const Json* seeds = jsonFind(seed_, "complaints"); seeds && seeds->is_array())
        for (const auto& seed : *seeds) {
            if (jsonText(seed, "createDate").empty()) continue;  // a seed dates its filing
            Json record = seed;
            // The counter is raised before use: with a first id of 7000 the first record kept gets
            // 7001. Skipped seeds use no number.
            record["complaintRecId"] = ++nextId_;
            record["creater"] = owner;
            record["empName"] = nameOf(owner);
            list.push_back(std::move(record));
        }
}

std::pair<Json, std::size_t> ComplaintBook::page(const Request& r, long long page, long long size) const {
    std::lock_guard lock(mutex_);
    // A complaint is listed from the moment it was filed (server date texts order as their
    // moments do).
    const std::string now = clock_->text();
    Json list = Json::array();
    for (const Json& record : readListOf(r.userNo))
        if (jsonText(record, "createDate") <= now) list.push_back(record);
    // Slicing comes after the date filter, so the total counts listed records only: of five with
    // one dated tomorrow, it is four.
    auto [first, end] = Request::slice(list.size(), page, size);
    Json rows = Json::array();
    for (std::size_t i = first; i < end; ++i) rows.push_back(list[i]);
    return {std::move(rows), list.size()};
}

std::size_t ComplaintBook::waiting(const Json& list) {
    return std::count_if(list.begin(), list.end(), [](const Json& c) { return jsonText(c, "status") == "1"; });
}

void ComplaintBook::declareKind(EmployeeLedger& ledger, PhotoGroupBackers& backers, const std::string& kind,
                                std::size_t most, std::string refusal, EmployeeLedger::Loop loop) {
    ledger_ = &ledger;
    kind_ = kind;
    // The employee's waiting complaints, her seeded ones among them.
    ledger.declare(kind, most, std::move(refusal), [this](const std::string& userNo) -> std::size_t {
        // Runs under the book's lock, so it must not be called by a thread already holding it.
        std::lock_guard lock(mutex_);
        return waiting(readListOf(userNo));
    }, std::move(loop));
    backers.declare(kind, [this](const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        Request asker;
        asker.userNo = userNo;
        std::lock_guard lock(mutex_);
        for (const Json& c : listOf(asker))
            if (!jsonText(c, "affixGroupNo").empty())
                visit(jsonText(c, "complaintRecId"), jsonText(c, "affixGroupNo"));
    }, PhotoGroupBackers::Filing::AtStore);
}

std::optional<std::string> ComplaintBook::file(const Request& r, Json record) {
    std::lock_guard lock(mutex_);
    Json& list = listOf(r);
    // The count is taken here under the lock already held, since the declared counter would lock
    // the same non-recursive mutex again. Checking before the id is drawn means a refused filing
    // uses no number.
    if (ledger_)
        if (auto full = ledger_->refusalPast(kind_, waiting(list))) return full;
    record["complaintRecId"] = ++nextId_;
    char formNo[32];
    // Pads the id to eight digits: prefix "TS" and id 7001 give "TS00007001".
    std::snprintf(formNo, sizeof formNo, "%s%08lld", formPrefix_.c_str(), nextId_);
    record["formNo"] = formNo;
    record["status"] = "1";
    record["creater"] = r.userNo;
    record["empName"] = nameOf(r.userNo);
    record["createDate"] = clock_->text();
    // In front, so that page one starts with the newest.
    list.insert(list.begin(), std::move(record));
    return std::nullopt;
}

// Creates an empty list on first use. The caller holds the mutex; map references stay valid when
// other employees are added.
Json& ComplaintBook::listOf(const Request& r) {
    return byUser_.try_emplace(r.userNo, Json::array()).first->second;
}

const Json& ComplaintBook::readListOf(const std::string& userNo) const {
    // One shared empty array, so the returned reference outlives the call.
    static const Json none = Json::array();
    const auto it = byUser_.find(userNo);
    return it == byUser_.end() ? none : it->second;
}

std::string ComplaintBook::nameOf(const std::string& userNo) const {
    const Account* account = accounts_.find(userNo);
    // An unknown number gives an empty name, not a failure.
    return account ? account->empName : std::string();
}

// Works from the seed itself and needs no book; complaints naming no group are passed over.
void freezeSeededComplaintGroups(Sandbox& sandbox, const Json& seed) {
    if (const Json* seeded = jsonFind(seed, "complaints"); seeded && seeded->is_array())
        for (const Json& complaint : *seeded)
            if (const std::string group = jsonText(complaint, "affixGroupNo"); !group.empty())
                sandbox.photoGroupBackers().freeze(jsonText(seed, "owner"), group, true);
}

}  // namespace hv::sandbox
