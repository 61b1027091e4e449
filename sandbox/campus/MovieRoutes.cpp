/*
 * Keeps the films on offer and the employees' ticket sign-ups in memory and answers four routes
 * from them: list the offers, sign up, list one's own sign-ups, delete one. The offers are fixed
 * once the book is built, while the sign-ups change under one mutex. A sign-up goes through the
 * form's checks, the offer's dates and the limit on unpaid ones before it is stored by the same
 * method that stores the seeded ones. The ledger holds that limit and gets its count from the
 * book.
 */
#include "sandbox/campus/MovieRoutes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kMovieExpired = "登錄已過期，請重新登錄！";
// A sign-up waits for its payment ("1") until she pays or deletes it: past this many
// waiting she does one first.
constexpr const char* kUnpaidSignUpsKind = "unpaid film sign-ups";
constexpr std::size_t kMostUnpaidSignUps = 20;
// The text names the limit as a number, so it changes together with kMostUnpaidSignUps.
constexpr const char* kTooManyUnpaidSignUps = "待付款的觀影報名已達20筆，請先付款或刪除！";

class MovieBook {
public:
    // Runs without the mutex, since no other thread has the book yet. The offers are read first
    // because each seeded sign-up looks its offer up among them.
    MovieBook(const Json& seed, std::shared_ptr<const EmployeeBook> employees, std::shared_ptr<const CampusClock> clock)
        : employees_(std::move(employees)), clock_(std::move(clock)) {
        if (const Json* list = jsonFind(seed, "offers"); list && list->is_array())
            for (const Json& entry : *list) {
                Json offer = entry;
                // The relative keys are dropped and the dates worked out from them put in their
                // place, so the app sees only dates. They are fixed here and do not move on while
                // the server runs.
                for (const char* key : {"startInDays", "endInDays", "applyEndInDays", "applyEndTime"}) offer.erase(key);
                offer["movieStartDate"] = clock_->moment(entry, "startInDays", nullptr);
                offer["movieEndDate"] = clock_->moment(entry, "endInDays", nullptr);
                offer["applyEndDate"] = clock_->moment(entry, "applyEndInDays", "applyEndTime");
                offers_.push_back(std::move(offer));
            }
        if (const Json* list = jsonFind(seed, "signUps"); list && list->is_array())
            for (const Json& entry : *list) {
                const Json* offer = offerLocked(jsonInt(entry, "moviesInfoId"));
                // A seeded sign-up for an unknown film is left out and uses up no id.
                if (!offer) continue;
                // Seeded sign-ups keep the status they are given and skip the closing day, the
                // showing period and the unpaid limit, which are checked in signUp alone.
                file(jsonText(entry, "empNo"), *offer, jsonText(entry, "movieNum"),
                     entry.contains("movieInDays") ? clock_->day(jsonInt(entry, "movieInDays")) : std::string(),
                     jsonText(entry, "status"));
            }
    }

    Json offers(const Request& request) const {
        // No lock is needed: offers_ is filled in the constructor and only read afterwards.
        auto [first, end] = request.pageSlice(offers_.size());
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) rows.push_back(offers_[i]);
        return Json{{"movieInfoList", rows}, {"total", offers_.size()}};
    }

    // The employee's sign-ups waiting for payment.
    std::size_t unpaidOf(const std::string& userNo) const {
        std::lock_guard lock(mutex_);
        return unpaidLocked(userNo);
    }

    // The form is checked before the lock is taken; from the offer's lookup to the filing
    // everything happens under one lock.
    Answer signUp(const EmployeeLedger& ledger, const Request& request) {
        const Json body = request.json();
        const Json* sent = jsonFind(body, "userMovies");
        if (!sent || !sent->is_object()) return Answer::error(400, "報名信息有誤！");
        const auto built = StoredRecordBuilder::build(*sent, signUpColumns());
        if (!built) return Answer::refusal(*built.refused);
        const Json& form = built.record;
        std::lock_guard lock(mutex_);
        const Json* offer = offerLocked(jsonInt(form, "moviesInfoId"));
        if (!offer) return Answer::refusal("此電影已下架！");
        // Both sides are yyyy-MM-dd text, whose alphabetical order is the order of the days. The
        // hour is cut off, so an offer closing on 2025-03-10 at noon still takes sign-ups that
        // whole day and refuses them from 2025-03-11. An offer without a closing date takes none.
        const std::string closing = jsonText(*offer, "applyEndDate").substr(0, 10);
        if (closing.empty() || today() > closing) return Answer::refusal("報名已截止！");
        const long long count = jsonInt(form, "movieNum");
        std::string day;
        // Only a type "A" ticket is for a certain day. For the others the day stays empty, a date
        // sent with the form is ignored and the record gets no "movieDate".
        if (jsonText(*offer, "ticketType") == "A") {
            // With a showing period of 2025-03-01 to 2025-03-10 and today 2025-03-05, the 4th is
            // refused as past, the 5th and the 10th are taken, and the 11th is refused.
            const std::string shown = jsonText(form, "movieDate").substr(0, 10);
            if (shown.empty() || shown < jsonText(*offer, "movieStartDate").substr(0, 10) ||
                shown > jsonText(*offer, "movieEndDate").substr(0, 10) || shown < today())
                return Answer::refusal("觀影日期不在放映期內！");
            day = shown + "T00:00:00";
        }
        // Counted and filed under the same lock, so two sign-ups sent at once cannot both take the
        // last free place. unpaidOf would lock the mutex a second time here, which std::mutex does
        // not allow.
        if (auto full = ledger.refusalPast(kUnpaidSignUpsKind, unpaidLocked(request.userNo)))
            return Answer::refusal(*full);
        // The reference points into records_, so it is read before the lock is released.
        const Json& record = file(request.userNo, *offer, std::to_string(count), day, "1");
        return Answer::json(Json{{"success", true}, {"userMoviesId", record["userMoviesId"]}});
    }

    Json records(const Request& request) const {
        std::lock_guard lock(mutex_);
        // Pointers into records_, good only while the lock is held; the rows of the page are
        // copies. Ids only grow, so walking the map backwards gives the newest first.
        std::vector<const Json*> own;
        // The newest first.
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            if (it->second.empNo == request.userNo) own.push_back(&it->second.record);
        auto [first, end] = request.pageSlice(own.size());
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) rows.push_back(*own[i]);
        return Json{{"userMoviesList", rows}, {"total", own.size()}};
    }

    Answer remove(const Request& request) {
        // Ids start at 9001, so the default of -1 finds nothing and a missing id is answered like
        // an unknown one.
        const long long id = request.intParam("userMovieId", -1);
        std::lock_guard lock(mutex_);
        auto it = records_.find(id);
        // Another employee's record gets the same answer as one that does not exist, so the answer
        // does not reveal that the id is in use.
        if (it == records_.end() || it->second.empNo != request.userNo) return Answer::refusal("查無此觀影記錄！");
        const std::string status = jsonText(it->second.record, "status");
        if (status == "2" || status == "3" || status == "4") return Answer::refusal("已付款的記錄不能刪除！");
        records_.erase(it);
        return Answer::json(Json{{"success", true}});
    }

private:
    // The caller holds mutex_. The records are counted afresh each time, so a deleted sign-up
    // frees its place at once.
    std::size_t unpaidLocked(const std::string& userNo) const {
        return std::count_if(records_.begin(), records_.end(), [&](const auto& entry) {
            return entry.second.empNo == userNo && jsonText(entry.second.record, "status") == "1";
        });
    }
    // What a sign-up reads of its form: the offer, the tickets and, for a ticket of a
    // day, the day; the rest of the record is the offer's and HR's.
    static const RecordColumns& signUpColumns() {
        // Built once, on the first sign-up. C++ makes this initialization safe between threads,
        // which matters because it runs before the book's lock is taken.
        static const RecordColumns columns = [] {
            RecordColumns form("報名信息有誤！");
            form.wholeNumber("moviesInfoId").needed().refusedWith("此電影已下架！");
            form.wholeNumber("movieNum").needed().between(1, 99).refusedWith("報名張數須為1至99張！");
            // Not marked as needed, because only a type "A" offer asks for a day; signUp refuses
            // an empty one there.
            form.day("movieDate").refusedWith("觀影日期不在放映期內！");
            return form;
        }();
        return columns;
    }
    std::string today() const { return clock_->text("yyyy-MM-dd"); }

    // The owner stands beside the record, so listing, counting and deleting compare it without
    // reading the JSON.
    struct Filed {
        std::string empNo;
        Json record;
    };

    // The caller holds mutex_, except in the constructor. The pointer stays good for the book's
    // life, as offers_ does not change after that.
    const Json* offerLocked(long long id) const {
        for (const Json& offer : offers_)
            if (jsonInt(offer, "moviesInfoId") == id) return &offer;
        return nullptr;
    }

    // A sign-up of `empNo` in their own name and department.
    const Json& file(const std::string& empNo, const Json& offer, const std::string& count, const std::string& day,
                     const std::string& status) {
        // The id is also the map's key and the tail of the form number: the first one, 9001, filed
        // in 2025, gives "MV2025109001".
        const long long id = nextId_++;
        Json record{{"userMoviesId", id},
                    {"formNo", "MV" + today().substr(0, 4) + std::to_string(100000 + id)},
                    {"empNo", empNo},
                    {"empName", employees_->text(empNo, "empName")},
                    {"deptNo", employees_->text(empNo, "deptNo")},
                    {"departNo", employees_->text(empNo, "departmentNo")},
                    {"status", status},
                    {"movieNum", count},
                    {"movieInfo", offer}};
        if (!day.empty()) record["movieDate"] = day;
        Filed& filed = records_[id];
        filed = Filed{empNo, std::move(record)};
        // A std::map does not move its entries when others are added or erased, so the reference
        // lasts until this record itself is deleted.
        return filed.record;
    }

    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
    std::vector<Json> offers_;
    // Guards records_ and nextId_.
    mutable std::mutex mutex_;
    std::map<long long, Filed> records_;
    // Never set back, so a deleted sign-up's id and form number are not given out again.
    long long nextId_ = 9001;
};

}  // namespace

void addMovieRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                    std::shared_ptr<const EmployeeBook> employees) {
    Json seed = Json::object();
    // Without a readable seed the book starts empty: both lists have no rows and a sign-up finds
    // no offer.
    if (!seedFile.empty())
        if (auto parsed = readJsonFile(seedFile)) seed = *parsed;
    auto book = std::make_shared<MovieBook>(seed, std::move(employees), sandbox.sharedClock());
    sandbox.ledger().declare(kUnpaidSignUpsKind, kMostUnpaidSignUps, kTooManyUnpaidSignUps,
                             [weak = std::weak_ptr<MovieBook>(book)](const std::string& userNo) {
                                 // The ledger's counter holds the book weakly and so does not keep
                                 // it alive; with the book gone it counts 0.
                                 auto movies = weak.lock();
                                 return movies ? movies->unpaidOf(userNo) : 0;
                             },
                             {"vlhb/hr_nau/MoviesApply_insertUserMovieInfo.action"});
    Sandbox* server = &sandbox;
    sandbox.handleRead("vlhb/hr_nau/MoviesApply_queryMovieInfoNew.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const MovieBook& movies) {
                           return Answer::json(movies.offers(request));
                       }, book);
    sandbox.handle(
        "vlhb/hr_nau/MoviesApply_insertUserMovieInfo.action", Sandbox::Writes,
        [book, server](const Request& request) {
            // A token whose employee has no account is answered with error 550 and the
            // expired-login text, before the book is touched.
            if (!server->accounts().find(request.userNo)) return Answer::error(550, kMovieExpired);
            return book->signUp(server->ledger(), request);
        },
        true);
    sandbox.handleRead("vlhb/hr/MoviesApply_queryMovieRecord.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const MovieBook& movies) {
                           return Answer::json(movies.records(request));
                       }, book);
    sandbox.handle("vlhb/hr/MoviesApply_deleteMovieRecordById.action", Sandbox::Writes,
                   [book](const Request& request) { return book->remove(request); });
}

}  // namespace hv::sandbox
