/*
 * Answers an employee's succour records and the union policy columns, both from seed files read
 * once at registration. The succour book builds every account's records in its constructor:
 * seedRecordsOf lays out the rows, made fills and numbers each one, and the two read routes then
 * only look them up by the token's number and filter them under the shared mutex. The policy route
 * keeps just its seed and puts its columns together again on each request, looking up the
 * published documents and completing picture addresses for the host that was asked.
 */
#include "sandbox/union/SuccourRoutes.h"

#include <map>
#include <memory>
#include <mutex>

#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/news/PublishedDocuments.h"

namespace hv::sandbox {

namespace {

// The position is the record's "succourType" minus one, so "1" selects the first key and "4" the
// last; reordering the entries would file records under the wrong kind.
constexpr const char* kKindKeys[] = {"desttiuieSuccourApplyList", "linealHospSuccourApplyList",
                                     "hospitalVisitSuccourApplyList", "dieVisitSuccourApplyList"};

// Every employee's aid applications, newest first, made at the employee's first request.
class SuccourBook {
public:
    // Every account's records are made at the start, so that a read keeps nothing and an
    // account's ids do not hang on who asks first.
    SuccourBook(Json seed, std::shared_ptr<const CampusClock> clock, const AccountBook& accounts)
        : seed_(std::move(seed)), clock_(std::move(clock)), accounts_(accounts) {
        // Ids come from one counter, so the order of the accounts here fixes who gets which
        // numbers. An account added after this loop has no entry and reads as an empty list.
        for (const Account& account : accounts_.all()) seedRecordsOf(account.userNo);
    }

    // The records in which the employee is the one helped, by kind.
    Answer ownRecords(const Request& r) const {
        std::lock_guard lock(mutex_);
        Json answer = Json::object();
        // All four keys are present in the answer, as empty arrays where the employee has no
        // record of that kind.
        for (const char* key : kKindKeys) answer[key] = Json::array();
        for (const auto& record : listOf(r.userNo)) {
            // Visits are kept in the applicant's list but carry the colleague's number in "empNo",
            // so they drop out here and appear in kindPage alone.
            if (jsonText(record, "empNo") != r.userNo) continue;
            const std::string kind = jsonText(record, "succourType");
            // The length and range tests must come before the subtraction, which is used as an
            // array index: an empty type or "12" is skipped.
            if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '4') answer[kKindKeys[kind[0] - '1']].push_back(record);
        }
        return Answer::json(answer);
    }

    // One kind's applications the employee filed or is helped by.
    Answer kindPage(const Request& r) const {
        std::lock_guard lock(mutex_);
        const std::string kind = r.param("succourType");
        Json rows = Json::array();
        for (const auto& record : listOf(r.userNo))
            if (jsonText(record, "succourType") == kind) rows.push_back(record);
        long long size = r.intParam("limit", 10);
        // A limit outside 1 to 100 falls back to 10 and is not clamped: 500 gives pages of 10, not
        // 100.
        if (size < 1 || size > 100) size = 10;
        auto [first, end] = Request::slice(rows.size(), r.intParam("page", 1), size);
        Json page = Json::array();
        for (std::size_t i = first; i < end; ++i) page.push_back(rows[i]);
        // The total counts all rows of the kind, not those on this page.
        return Answer::json(Json{{"succourApplyList", page}, {"total", rows.size()}});
    }

private:
    std::string nameOf(const std::string& userNo) const {
        const Account* account = accounts_.find(userNo);
        return account ? account->empName : std::string();
    }

    Json made(const Json& seed, const std::string& applicant, const std::string& helped,
              const std::string& helpedName, long long days) {
        Json record = Json::object();
        // Only these five fields are copied from the seed, so the "colleagues", "states" and
        // "count" of a visits seed never reach a record.
        for (const char* key : {"succourType", "state", "checkMoney", "succourReason", "rejectReason"})
            if (seed.contains(key)) record[key] = seed[key];
        // Raised before use: the first record gets id 9001, and the form number below repeats it
        // as "SU9001".
        record["succourApplyId"] = ++nextId_;
        record["formNo"] = "SU" + std::to_string(nextId_);
        record["applyNo"] = applicant;
        record["applyEmpName"] = nameOf(applicant);
        record["empNo"] = helped;
        record["empName"] = helpedName;
        // Worked out when the book is built, so the date stays put while the server runs on into
        // later days.
        record["applyDate"] = clock_->day(days);
        record["creater"] = applicant;
        return record;
    }

    // An account's records; none for a number that is no account's.
    const Json& listOf(const std::string& userNo) const {
        // Static because the function returns a reference, which must outlive the call.
        static const Json none = Json::array();
        const auto it = byUser_.find(userNo);
        return it == byUser_.end() ? none : it->second;
    }

    void seedRecordsOf(const std::string& userNo) {
        auto [it, fresh] = byUser_.try_emplace(userNo, Json::array());
        // A number already seeded keeps its records; a second pass would double them and use up
        // ids.
        if (!fresh) return;
        Json& list = it->second;
        if (const Json* own = jsonFind(seed_, "own"); own && own->is_array())
            for (const auto& seed : *own)
                list.push_back(made(seed, userNo, userNo, nameOf(userNo), jsonInt(seed, "days", -1)));
        const Json* visits = jsonFind(seed_, "visits");
        const Json* colleagues = visits ? jsonFind(*visits, "colleagues") : nullptr;
        const Json* states = visits ? jsonFind(*visits, "states") : nullptr;
        // Both lists must be non-empty, since their sizes are the divisors of the remainders
        // below.
        if (colleagues && colleagues->is_array() && !colleagues->empty() && states && states->is_array() &&
            !states->empty()) {
            const long long count = jsonInt(*visits, "count", 0);
            for (long long i = 0; i < count; ++i) {
                // Colleagues and states are each taken in rotation: with three colleagues and two
                // states, the fifth visit (i = 4) takes colleague 1 and state 0.
                const Json& colleague = (*colleagues)[std::size_t(i) % colleagues->size()];
                Json seed = *visits;
                seed["state"] = (*states)[std::size_t(i) % states->size()];
                // Visits lie ten days apart going back, -10, -20 and so on, which keeps them
                // newest first among themselves.
                list.push_back(made(seed, userNo, jsonText(colleague, "empNo"), jsonText(colleague, "empName"),
                                    -10 * (i + 1)));
            }
        }
    }

    Json seed_;
    mutable std::mutex mutex_;
    std::map<std::string, Json> byUser_;
    long long nextId_ = 9000;
    std::shared_ptr<const CampusClock> clock_;
    // Held by reference, not owned: the account book must outlive this one.
    const AccountBook& accounts_;
};

std::string requestOrigin(const Request& r) {
    auto host = r.headers.find("host");
    return "http://" + (host == r.headers.end() ? std::string("127.0.0.1") : host->second);
}

}  // namespace

void addSuccourRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    // A seed file that cannot be read becomes an empty object, so both routes still answer, with
    // empty lists.
    auto book = std::make_shared<SuccourBook>(readJsonFile(seedFile).value_or(Json::object()), sandbox.sharedClock(),
                                              sandbox.accounts());
    // The body's "empNo" is not read: the token says whose records these are.
    sandbox.handleRead("vlhb/party/succour_querySucApplyByEmp.action", std::nullopt, &SuccourBook::ownRecords, book);
    sandbox.handleRead("vlhb/party/succour_querySucApply.action", std::nullopt, &SuccourBook::kindPage, book);
}

void addUnionPolicyRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto seed = std::make_shared<const Json>(readJsonFile(seedFile).value_or(Json::object()));
    sandbox.handleRead("vlhb/party/policyAnnounce_queryUnionMenu.action", std::nullopt,
        [](const Sandbox& sandbox, const Request& r, const Json& seed) {
        const std::string base = requestOrigin(r) + "/vlhb/resources/download/";
        Json columns = Json::array();
        if (const Json* list = jsonFind(seed, "columns"); list && list->is_array())
            for (const auto& column : *list) {
                Json menu = column;
                // Erased from the copy only; the ids are still read from the untouched column
                // below.
                menu.erase("documents");
                menu["htmlDocList"] = Json::array();
                // The seed names each column's documents by id; they come as published,
                // a picture of the download folder as a whole address.
                for (Json doc : publishedDocuments(sandbox, column.value("documents", Json::array()))) {
                    // "a.png" becomes the base plus "a.png"; an empty value or one that already
                    // holds "://" stays as it is.
                    if (const std::string picture = jsonText(doc, "smallImgUrl");
                        !picture.empty() && picture.find("://") == std::string::npos)
                        doc["smallImgUrl"] = base + picture;
                    menu["htmlDocList"].push_back(std::move(doc));
                }
                columns.push_back(std::move(menu));
            }
        return Answer::json(Json{{"webMenuList", columns}});
    }, seed);
}

}  // namespace hv::sandbox
