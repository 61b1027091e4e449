/*
 * Keeps vote papers and their ballots in memory and answers the app's vote requests from them. A
 * single book is built from the seed when the routes are added, and the route handlers share it.
 * Reading handlers get it as const and page through papers, show one paper's items or count its
 * results; the saving handler calls vote(), the one method that changes the book after
 * construction. Whether somebody has voted, the attendance and the report are all worked out from
 * the same ballot map at each request, so a stored vote shows in the next answer.
 */
#include "sandbox/votes/VoteRoutes.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "sandbox/Sandbox.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

// Seconds of a "yyyy-MM-dd..." day at 00:00 GMT; -1 when it does not read.
long long gmtSeconds(const std::string& text) {
    std::tm day{};
    // Text after the tenth character is ignored, so a date with a time behind it reads as its day.
    // The size check turns away short forms such as "2016-1-5", which sscanf alone would accept.
    if (text.size() < 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3)
        return -1;
    // std::tm counts years from 1900 and months from 0: "2016-12-31" becomes year 116, month 11,
    // day 31. timegm reads the fields as GMT, so the host's time zone has no effect.
    day.tm_year -= 1900;
    day.tm_mon -= 1;
    return (long long)timegm(&day);
}

// Public methods take the mutex once and then use the helpers ending in "Locked", which expect it
// to be held. The mutex is not recursive, so a public method must not call another public one.
class VoteBook {
public:
    VoteBook(const Json& seed, std::shared_ptr<const CampusClock> clock) : clock_(std::move(clock)) {
        if (const Json* list = jsonFind(seed, "papers"); list && list->is_array())
            for (Json paper : *list) {
                // The offsets become fixed dates here, once: a paper with "startInDays" -1 and
                // "endInDays" 1 runs from yesterday to tomorrow as seen at start-up. The dates do
                // not move if the run goes past midnight. The offsets are then erased, as heads
                // are copies of the paper and would carry them to the app.
                paper["startDate"] = clock_->day(jsonInt(paper, "startInDays"));
                paper["endDate"] = clock_->day(jsonInt(paper, "endInDays"));
                paper.erase("startInDays");
                paper.erase("endInDays");
                papers_.push_back(std::move(paper));
            }
        if (const Json* list = jsonFind(seed, "ballots"); list && list->is_array())
            for (const Json& ballot : *list) {
                std::vector<long long> items;
                // An id that is not a whole number is stored as 0 instead of being dropped. A
                // ballot without items still makes its voter count as having taken part.
                if (const Json* chosen = jsonFind(ballot, "items"); chosen && chosen->is_array())
                    for (const Json& id : *chosen) items.push_back(id.is_number_integer() ? id.get<long long>() : 0);
                // Seeded ballots skip the checks of vote(): neither the paper, the item ids nor
                // the number of items is compared with the papers. A second ballot of the same
                // voter and paper replaces the first.
                ballots_[jsonText(ballot, "paperNo")][jsonText(ballot, "voter")] = std::move(items);
            }
    }

    // A page of the papers `voter` has joined or not, with the list's total.
    Json page(const std::string& voter, bool joined, const Request& r) const {
        std::lock_guard lock(mutex_);
        // Pointers are enough here, since the list of papers does not change after construction.
        // Filtering comes before slicing, so pages and the total count matching papers only.
        std::vector<const Json*> rows;
        for (const Json& paper : papers_)
            if (votedLocked(jsonText(paper, "paperNo"), voter) == joined) rows.push_back(&paper);
        auto [first, end] = r.pageSlice(rows.size());
        Json heads = Json::array();
        for (std::size_t i = first; i < end; ++i) heads.push_back(headLocked(*rows[i], voter, false));
        return Json{{"paperHeads", heads}, {"total", rows.size()}};
    }

    // A page ("limit") of the papers of department `dept`, each with the total.
    Json departmentPage(const std::string& voter, const std::string& dept, const Request& r) const {
        std::lock_guard lock(mutex_);
        // An empty department lists nothing, not even papers whose "ownerDept" is empty too.
        std::vector<const Json*> rows;
        for (const Json& paper : papers_)
            if (!dept.empty() && jsonText(paper, "ownerDept") == dept) rows.push_back(&paper);
        // A limit outside 1 to 100 falls back to 10 and is not cut to the nearest bound: 500 gives
        // pages of 10, not of 100. A page below 1 reads as page 1.
        long long size = r.intParam("limit", 10);
        if (size < 1 || size > 100) size = 10;
        auto [first, end] = Request::slice(rows.size(), std::max(r.intParam("page", 1), 1LL), size);
        Json heads = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            Json head = headLocked(*rows[i], voter, false);
            // The total of all matching papers is repeated in each head, not the number on this
            // page. A page past the end therefore has no heads and no total.
            head["totalCount"] = static_cast<long long>(rows.size());
            heads.push_back(std::move(head));
        }
        return Json{{"paperHeadList", heads}};
    }

    Answer questions(const std::string& voter, const std::string& paperNo) const {
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        if (!paper) return Answer::refusal("投票不存在！");
        return Answer::json(Json{{"paperHead", headLocked(*paper, voter, true)}});
    }

    Answer report(const std::string& paperNo) const {
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        if (!paper) return Answer::refusal("投票不存在！");
        // Votes per item id. With one voter on items 1 and 2 and another on item 2, this holds 1
        // for item 1 and 2 for item 2.
        std::map<long long, long long> counts;
        if (auto ballots = ballots_.find(paperNo); ballots != ballots_.end())
            for (const auto& [voter, items] : ballots->second)
                for (long long id : items) ++counts[id];
        Json rows = Json::array();
        if (const Json* items = jsonFind(*paper, "items"); items && items->is_array()) {
            long long number = 0;
            for (const Json& item : *items) {
                // Rows follow the paper's items, so a ballot id that the paper does not have is
                // counted above but never shown. An item without votes reads as 0, because the
                // map's operator[] starts a new entry at zero.
                long long id = jsonInt(item, "paperBodyId");
                rows.push_back(Json{{"paperBodyId", id}, {"itemNo", ++number}, {"qustionTyp", "單選題"},
                                    {"questionDesc", jsonText(item, "questionDesc")},
                                    {"answerADesc", jsonText(item, "answerADesc")},
                                    {"isAnswerImg", jsonText(item, "isAnswerImg", "N")},
                                    {"isQusImg", "N"}, {"ansACount", counts[id]}});
            }
        }
        // The report is not tied to a person: the empty voter makes "isUserVoted" come out as "N".
        return Answer::json(Json{{"paperHead", headLocked(*paper, "", false)}, {"paperAnsReports", rows}});
    }

    Answer vote(const std::string& voter, const Json& body) {
        std::string paperNo = jsonText(body, "paperNo");
        // Held from the first check to the storing of the ballot. Were it released in between, two
        // requests of one voter could both pass the "already voted" check and the later one would
        // overwrite the earlier.
        std::lock_guard lock(mutex_);
        const Json* paper = findLocked(paperNo);
        if (!paper) return Answer::refusal("投票不存在！");
        if (!runningLocked(*paper)) return Answer::refusal("投票未在進行中！");
        if (votedLocked(paperNo, voter)) return Answer::refusal("您已參與過此投票！");
        // The body is read through the paper's own column rules, and only the resulting record is
        // used from here on, so the checks below work on answers that already passed them.
        const auto built = StoredRecordBuilder::build(body, ballotColumns(*paper));
        if (!built) return Answer::refusal(*built.refused);
        std::vector<long long> chosen;
        if (const Json* answers = jsonFind(built.record, "paperAnsBodies"))
            for (const Json& answer : *answers) {
                // Only "Y" answers count, and a repeated id counts once: answers 5 "Y", 5 "Y" and
                // 7 "N" give the single choice 5. Removing repeats before the limit check keeps
                // them from using up votes or being counted twice in the report.
                if (jsonText(answer, "ansA") != "Y") continue;
                const long long id = jsonInt(answer, "paperBodyId");
                if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) chosen.push_back(id);
            }
        if (chosen.empty()) return Answer::refusal("請選擇投票項目！");
        long long limit = jsonInt(*paper, "maxVoteNum");
        if ((long long)chosen.size() > limit) return Answer::refusal("最多只能投" + std::to_string(limit) + "票！");
        ballots_[paperNo][voter] = std::move(chosen);
        return Answer::json(Json{{"success", true}});
    }

private:
    // A ballot as read: one answer an item of the paper at most, each chosen ("Y") or
    // not, a chosen one an item of this paper.
    static RecordColumns ballotColumns(const Json& paper) {
        // The ids of this paper's items, kept as a set because each chosen answer is looked up in
        // it.
        std::set<long long> own;
        if (const Json* items = jsonFind(paper, "items"); items && items->is_array())
            for (const Json& item : *items) own.insert(jsonInt(item, "paperBodyId"));
        RecordColumns answer("投票項目不存在！");
        answer.wholeNumber("paperBodyId").needed();
        answer.text("ansA").oneOf({"Y", "N", ""}).refusedWith("投票項目有誤！");
        // The set is captured by value, since the check runs after this function has returned. An
        // answer that is not chosen is kept whatever its id, as vote() skips it anyway.
        answer.checkedBy([own](const Json& kept) -> std::optional<Json> {
            if (jsonText(kept, "ansA") == "Y" && !own.count(jsonInt(kept, "paperBodyId"))) return std::nullopt;
            return kept;
        });
        RecordColumns ballot("缺少投票內容！");
        // The list may hold as many answers as the paper has distinct item ids. For a paper
        // without items the bound stays at 1 instead of 0; a chosen answer is still turned away
        // there, because no id is its own.
        ballot.list("paperAnsBodies", std::move(answer))
            .upTo(std::max<std::size_t>(own.size(), 1))
            .refusedWith("投票項目有誤！");
        return ballot;
    }

    // Gives the first paper with that number, or null. The pointer leads into papers_, which keeps
    // its elements in place after construction.
    const Json* findLocked(const std::string& paperNo) const {
        for (const Json& paper : papers_)
            if (jsonText(paper, "paperNo") == paperNo) return &paper;
        return nullptr;
    }
    bool votedLocked(const std::string& paperNo, const std::string& voter) const {
        if (voter.empty()) return false;
        // Looks up with find, as operator[] would add an empty entry for a paper nobody has voted
        // on and does not work on a const map.
        auto it = ballots_.find(paperNo);
        return it != ballots_.end() && it->second.count(voter) > 0;
    }
    bool runningLocked(const Json& paper) const {
        long long start = gmtSeconds(jsonText(paper, "startDate"));
        long long end = gmtSeconds(jsonText(paper, "endDate"));
        // Days are campus days: open from the first day's start to the last day's end.
        long long now = gmtSeconds(clock_->day(0));
        // A date that does not read is -1 and keeps the paper closed. The others are midnights, a
        // multiple of 86400 seconds apart: on the last day `now` equals `end` and passes, on the
        // day after it is `end` + 86400 and fails.
        return start >= 0 && end >= 0 && start <= now && now <= end + 86399;
    }
    // The paper as the app reads it: its participants, whether `voter` took part and,
    // with `withItems`, its items.
    Json headLocked(const Json& paper, const std::string& voter, bool withItems) const {
        // Works on a copy, so what is removed and added here never reaches the stored paper. The
        // raw items are taken out and come back only as "paperBodies" when asked for.
        Json head = paper;
        head.erase("items");
        const std::string paperNo = jsonText(paper, "paperNo");
        auto it = ballots_.find(paperNo);
        // The number of voters with a ballot, not of votes given, written as text.
        head["attendance"] = std::to_string(it == ballots_.end() ? 0 : it->second.size());
        head["isUserVoted"] = votedLocked(paperNo, voter) ? "Y" : "N";
        if (withItems) {
            Json bodies = Json::array();
            if (const Json* items = jsonFind(paper, "items"); items && items->is_array()) {
                long long number = 0;
                for (Json item : *items) {
                    item["paperNo"] = paperNo;
                    // Numbered from 1 in the stored order, the same way report() numbers its rows,
                    // so an item has the same number in both answers.
                    item["itemNo"] = ++number;
                    item["qustionTyp"] = "1";
                    bodies.push_back(std::move(item));
                }
            }
            head["paperBodies"] = bodies;
            head["targetEmpProps"] = Json::array();
        }
        return head;
    }

    std::shared_ptr<const CampusClock> clock_;
    // Mutable so that the const reading methods can lock it too.
    mutable std::mutex mutex_;
    std::vector<Json> papers_;
    // paperNo -> voter (an employee number or a terminal number) -> chosen items
    std::map<std::string, std::map<std::string, std::vector<long long>>> ballots_;
};

}  // namespace

void addVoteRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile, const std::filesystem::path& filesDir,
                   std::shared_ptr<const EmployeeBook> employees) {
    // Without a seed path, or when the file gives no JSON, the book starts empty: the routes still
    // exist, lists come back empty and a paper number is refused as unknown.
    auto book = std::make_shared<VoteBook>(seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()), sandbox.sharedClock());
    // Logged in: the session's employee, whatever the body says.
    sandbox.handleRead("vlhb/au/vote_queryPaperNoJoinWhenLogin.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const VoteBook& votes) { return Answer::json(votes.page(r.userNo, false, r)); },
                       book);
    sandbox.handleRead("vlhb/au/vote_queryPaperJoinedWhenLogin.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const VoteBook& votes) { return Answer::json(votes.page(r.userNo, true, r)); },
                       book);
    // Without a login the device answers for itself by its terminal number.
    sandbox.handleRead("vlhb/au/vote_queryPaperNoJoinWhenNoLogin.action", false,
                       [](const Sandbox&, const Request& r, const VoteBook& votes) {
                           // The prefix keeps terminal numbers apart from employee numbers in the
                           // shared voter map. A seeded ballot of a device must carry it in its
                           // "voter" as well: terminal 12 is found as "terminal:12".
                           return Answer::json(votes.page("terminal:" + r.param("terminalNo"), false, r));
                       }, book);
    sandbox.handleRead("vlhb/au/vote_queryPaperJoinedWhenNoLogin.action", false,
                       [](const Sandbox&, const Request& r, const VoteBook& votes) {
                           return Answer::json(votes.page("terminal:" + r.param("terminalNo"), true, r));
                       }, book);
    sandbox.handleRead("vlhb/au/vote_queryQuestionsByPaperNo.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const VoteBook& votes) { return votes.questions(r.userNo, r.param("paperNo")); },
                       book);
    sandbox.handleRead("vlhb/au/vote_queryReport.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const VoteBook& votes) { return votes.report(r.param("paperNo")); }, book);
    // This handler captures the book itself because it needs to change it; the reading handlers
    // receive it as const.
    sandbox.handle("vlhb/au/vote_saveAnswersByUserNo.action", Sandbox::Writes, [book](const Request& r) {
        Json body = r.json();
        if (!body.is_object()) return Answer::refusal("缺少投票內容！");
        return book->vote(r.userNo, body);
    });
    // The department comes from the employee book for the session's user, not from the request.
    sandbox.handleRead("vlhb/party/activity_queryPaperHeadByDeptNo.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const VoteBook& votes, const EmployeeBook& staff) {
                           return Answer::json(votes.departmentPage(r.userNo, staff.text(r.userNo, "deptNo"), r));
                       }, book, std::move(employees));
    serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
