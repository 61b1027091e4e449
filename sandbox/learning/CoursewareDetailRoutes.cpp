#include "sandbox/learning/CoursewareDetailRoutes.h"

#include "sandbox/learning/CoursewarePages.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "sandbox/AccountBook.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

constexpr const char* kDetailActions = "vlhb/kvt/mobilejuri/";
// Ratings are kept for good: an employee rates one courseware at most this many times, so
// that what she can make the server keep is bounded by the catalogue.
constexpr const char* kRatingsKind = "ratings of one courseware";
constexpr std::size_t kMostRatingsOfACourseware = 20;
constexpr const char* kTooManyRatings = "您對此課件的評價已達20則，不能再評價！";

// The employee's ratings of one courseware (under the pages' lock).
std::size_t ratingsOf(const std::vector<Json>& list, const std::string& userNo) {
    return std::count_if(list.begin(), list.end(), [&](const Json& c) { return jsonText(c, "creater") == userNo; });
}
constexpr const char* kChapterFiles = "kvt/resources/download/";

// A seed comment as the server sends it: its day counted back from today, signed with
// the writer's name and sex as the employee book has them.
Json wireComment(const Json& seed, const AccountBook& book, const CampusClock& clock) {
    Json comment = seed;
    const Account* account = book.find(jsonText(seed, "creater"));
    comment["empName"] = account ? account->empName : "";
    comment["empSex"] = account ? jsonText(account->user, "empSex", "1") : "1";
    std::string day = clock.day(-jsonInt(seed, "daysAgo")).substr(0, 10);
    comment["createDate"] = clock.atMostNow(day + "T" + jsonText(seed, "time", "08:00:00"));
    comment.erase("daysAgo");
    comment.erase("time");
    return comment;
}

double secondsNow() { return Date::now().timeIntervalSince1970(); }

// The milliseconds of study an employee may be credited now for a chapter: the time
// since it was opened or since the employee's last report, whichever came later; none
// for a chapter never opened.
long long creditableMilliseconds(const CoursewarePages& pages, const std::string& employee, long long fileId) {
    auto opened = pages.openedAt.find({employee, fileId});
    if (opened == pages.openedAt.end()) return 0;
    double since = opened->second;
    if (auto last = pages.lastReportAt.find(employee); last != pages.lastReportAt.end())
        since = std::max(since, last->second);
    return static_cast<long long>(std::max(0.0, secondsNow() - since) * 1000.0);
}

// The highest rate the study of a chapter bears: the share of its play time that was
// credited (a part of a percent counts), for a video or a document that has one; the
// whole of one without a play time once some time was spent in it since it was opened;
// nothing for a chapter never opened.
long long rateAllowed(const Json& chapter, long long studyLength, long long creditable) {
    const long long playTime = jsonInt(chapter, "playTime");
    if (playTime <= 0) return creditable > 0 ? 100 : 0;
    return std::min(100LL, (std::max(0LL, studyLength) * 100 + playTime - 1) / playTime);
}

// A chapter counts as opened by an employee (and its study as creditable) from the first
// time its file was served to them or its study asked by them; a page listing it does not
// open it.
void markOpened(CoursewarePages& pages, const std::string& employee, long long fileId) {
    if (!employee.empty()) pages.openedAt.try_emplace({employee, fileId}, secondsNow());
}

// The longest courseware number: a longer one names no courseware, and a read answers it
// as one without ratings before looking.
constexpr std::size_t kLongestCoursewareNo = 50;

// `count` ratings of the courseware asked for from the `first`, newest first, and their
// number: none for a courseware nobody rated.
Answer gradesPage(const CoursewarePages& pages, const Request& r, long long first, long long count) {
    static const std::vector<Json> none;
    std::lock_guard lock(pages.mutex);
    const std::string no = r.param("coursewareNo");
    const auto found = no.size() > kLongestCoursewareNo ? pages.comments.end() : pages.comments.find(no);
    const std::vector<Json>& all = found == pages.comments.end() ? none : found->second;
    Json rows = Json::array();
    for (long long i = first; i >= 0 && i < (long long)all.size() && i < first + count; ++i) rows.push_back(all[i]);
    return Answer::json(Json{{"total", all.size()}, {"coursewareGradeLogs", rows}});
}

// Half steps from 0 to 5.
bool validScore(const std::string& text) {
    double score = 0;
    if (!record_detail::parseDouble(text, score) || score < 0 || score > 5) return false;
    return score * 2 == double(static_cast<long long>(score * 2));
}

// A study report as read: the chapter it concerns and the time and rate the phone
// counted, which the route then holds to what the server credits.
const RecordColumns& studyReportColumns() {
    static const RecordColumns columns = [] {
        RecordColumns report("學習記錄有誤！");
        report.text("coursewareNo").needed().upTo(kLongestCoursewareNo).orNumber().refusedWith("章節不存在！");
        report.wholeNumber("coursewareListId").needed().refusedWith("章節不存在！");
        report.wholeNumber("studyTime");
        report.wholeNumber("studyRate");
        return report;
    }();
    return columns;
}

// A rating as kept: its score in half steps and its words.
const RecordColumns& ratingColumns() {
    static const RecordColumns columns = [] {
        RecordColumns rating("評論內容有誤！");
        rating.text("scoreNum")
            .needed()
            .upTo(8)
            .orNumber()
            .onlyOf("0123456789.")
            .checkedBy([](const Json& score) {
                return validScore(score.get<std::string>()) ? std::optional<Json>(score) : std::nullopt;
            })
            .refusedWith("評分須為0至5分！");
        rating.text("userComment").upTo(200).orNumber().refusedWith("評論不能超過200字！");
        return rating;
    }();
    return columns;
}

}  // namespace

std::shared_ptr<CoursewarePages> addCoursewareDetailRoutes(Sandbox& sandbox, const std::filesystem::path& catalogueFile,
                                                           const std::filesystem::path& detailsFile) {
    auto pages = std::make_shared<CoursewarePages>();
    // The learners' demo portraits: comments show them from the app server's download
    // folder, rankings from the learning server's (which serves its whole files folder).
    const auto portraitDir = detailsFile.empty() ? detailsFile : detailsFile.parent_path() / "files" / "portrait";
    serveFiles(sandbox, portraitDir, "vlhb/resources/download/portrait/");
    auto portraits = std::make_shared<std::set<std::string>>();
    std::error_code portraitError;
    if (!portraitDir.empty() && std::filesystem::is_directory(portraitDir, portraitError))
        for (const auto& file : std::filesystem::directory_iterator(portraitDir, portraitError))
            if (file.path().extension() == ".jpg") portraits->insert(file.path().stem().string());
    if (auto catalogue = readJsonFile(catalogueFile); catalogue && catalogue->is_object())
        for (const auto& seed : (*catalogue)["courseware"]) {
            Json record = seed;
            for (const char* own : {"yearsAgo", "monthDay", "attrVals"}) record.erase(own);
            pages->courseware[jsonText(seed, "coursewareNo")] = record;
        }
    if (auto details = readJsonFile(detailsFile); details && details->is_object()) {
        pages->details = *details;
        for (const auto& [no, detail] : details->items())
            if (detail.contains("comments"))
                for (const auto& seed : detail["comments"])
                    pages->comments[no].push_back(wireComment(seed, sandbox.accounts(), sandbox.clock()));
    }
    // A chapter's file served to an employee with a session opens the chapter for them
    // (the file's own route still answers).
    std::map<std::string, std::vector<long long>> chaptersByFile;
    for (const auto& [no, detail] : pages->details.items())
        for (const auto& chapter : detail.value("chapters", Json::array()))
            chaptersByFile[jsonText(chapter, "fileUrl")].push_back(jsonInt(chapter, "fileInfoId"));
    for (const auto& [fileUrl, ids] : chaptersByFile) {
        const std::string path = std::string(kChapterFiles) + fileUrl;
        auto serve = sandbox.handlerOf(path);
        if (!serve) continue;
        sandbox.handle(path, Sandbox::Writes, [pages, serve, ids = ids](const Request& r) {
            Answer answer = serve(r);
            if (answer.status == 200 || answer.status == 206) {
                std::lock_guard lock(pages->mutex);
                for (long long id : ids) markOpened(*pages, r.userNo, id);
            }
            return answer;
        }, false);
    }
    // Look-ups answer with or without a session; saving needs one.
    auto action = [&sandbox](const std::string& operation, Sandbox::Access access, Sandbox::Handler handler, bool login = false) {
        sandbox.handle(std::string(kDetailActions) + operation, access, std::move(handler), login);
    };

    sandbox.handleRead(std::string(kDetailActions) + "queryIosDetail.action", false,
                       [](const Sandbox&, const Request& r, const CoursewarePages& pages) {
                           std::lock_guard lock(pages.mutex);
                           const std::string no = r.param("coursewareNo");
                           auto found = pages.courseware.find(no);
                           if (found == pages.courseware.end()) return Answer::error(552, "課件不存在！");
                           Json record = found->second;
                           const auto clicks = pages.clicks.find(no);
                           record["totalClickNum"] = jsonInt(record, "totalClickNum") +
                                                     (clicks == pages.clicks.end() ? 0 : clicks->second);
                           const Json* detail = jsonFind(pages.details, no);
                           const Json chapters = detail ? detail->value("chapters", Json::array()) : Json::array();
                           return Answer::json(
                               Json{{"courseware", record},
                                    {"courseList", pages.chaptersFor(chapters, r.userNo)},
                                    {"appendixList", detail ? detail->value("appendices", Json::array()) : Json::array()}});
                       }, pages);
    // A report concerns a chapter of the courseware named, for the token's employee only:
    // the rate never falls, the time never passes the chapter's length and grows by no
    // more than the time that passed since the chapter was opened, and the rate rises no
    // further than the time credited covers.
    action("updateCoursewareListUserStuLog.action", Sandbox::Writes, [pages, clock = sandbox.sharedClock()](const Request& r) {
        const auto built = StoredRecordBuilder::build(r.json(), studyReportColumns());
        if (!built) return Answer::error(552, *built.refused);
        const Json& report = built.record;
        std::lock_guard lock(pages->mutex);
        const std::string no = jsonText(report, "coursewareNo");
        const Json detail = pages->details.contains(no) ? pages->details[no] : Json::object();
        const long long listId = jsonInt(report, "coursewareListId");
        for (const auto& chapter : detail.value("chapters", Json::array())) {
            if (jsonInt(chapter, "coursewareListId") != listId) continue;
            const long long id = jsonInt(chapter, "fileInfoId");
            const Json seeded = pages->chaptersFor(Json::array({chapter}), r.userNo)[0];
            Json& study = pages->study[{r.userNo, id}];
            const long long playTime = jsonInt(chapter, "playTime");
            const long long time = std::clamp(jsonInt(report, "studyTime"), 0LL, playTime);
            const long long before = jsonInt(seeded, "studyLength");
            const long long creditable = creditableMilliseconds(*pages, r.userNo, id);
            const long long credited = std::min(time, before + creditable);
            pages->lastReportAt[r.userNo] = secondsNow();
            study["studyLength"] = std::max(before, credited);
            const long long rate = std::min(std::clamp(jsonInt(report, "studyRate"), 0LL, 100LL),
                                            rateAllowed(chapter, jsonInt(study, "studyLength"), creditable));
            study["studyRate"] = std::max(jsonInt(seeded, "studyRate"), rate);
            // Time newly studied was studied up to now: it counts towards the campus days
            // it spans, today's and, across midnight, the day before's.
            const Date at = clock->now();
            const std::string now = CampusClock::text(at);
            if (credited > before) pages->studyTotals.addEndingAt(at, r.userNo, id, credited - before);
            pages->lastStudied[{r.userNo, no}] = now;
            if (!study.contains("userStuLogId")) {
                study["userStuLogId"] = ++pages->nextLogId;
                study["userStuLogDetailId"] = ++pages->nextLogId;
            }
            return Answer::json(Json{{"success", true},
                                     {"courseList", pages->chaptersFor(detail["chapters"], r.userNo)}});
        }
        return Answer::error(552, "章節不存在！");
    }, true);
    // One chapter with the token's employee's study of it, by its file identity. Asking opens
    // the chapter for her (its study is creditable from then on): a write.
    action("queryIosStudyDetail.action", Sandbox::Writes, [pages](const Request& r) {
        std::lock_guard lock(pages->mutex);
        const long long id = r.intParam("cid", -1);
        for (const auto& [no, detail] : pages->details.items())
            for (const auto& chapter : detail.value("chapters", Json::array()))
                if (jsonInt(chapter, "fileInfoId") == id) {
                    markOpened(*pages, r.userNo, id);
                    Json file = pages->chaptersFor(Json::array({chapter}), r.userNo)[0];
                    file["coursewareNo"] = no;
                    return Answer::json(Json{{"file", file}});
                }
        return Answer::error(552, "文件不存在！");
    }, true);
    // A click counts only from an employee with a session, once a campus day for each
    // courseware: opening one again and again is one reader's interest, not many.
    action("updateCoursewareClickNum.action", Sandbox::Writes, [pages, &sandbox](const Request& r) {
        const std::string no = r.param("coursewareNo");
        std::lock_guard lock(pages->mutex);
        if (!r.userNo.empty() && pages->courseware.count(no) &&
            sandbox.ledger().firstOfDay(r.userNo, "courseware click " + no, sandbox.clock().day(0)))
            ++pages->clicks[no];
        return Answer::json(Json::object());
    });
    sandbox.handleRead(std::string(kDetailActions) + "queryCoursewareUserGrades.action", false,
                       [](const Sandbox&, const Request& r, const CoursewarePages& pages) {
                           return gradesPage(pages, r, 0, std::clamp(r.intParam("showCount", 1), 1LL, 10LL));
                       }, pages);
    sandbox.handleRead(std::string(kDetailActions) + "queryCoursewareUserGradesByPage.action", false,
                       [](const Sandbox&, const Request& r, const CoursewarePages& pages) {
                           const long long limit = std::clamp(r.intParam("limit", 10), 1LL, 100LL);
                           const long long number = std::clamp(r.intParam("page", 1), 1LL, 100000LL);
                           return gradesPage(pages, r, (number - 1) * limit, limit);
                       }, pages);
    action("addFav.action", Sandbox::Writes, [pages](const Request& r) {
        std::lock_guard lock(pages->mutex);
        if (!pages->courseware.count(r.param("coursewareNo"))) return Answer::error(552, "課件不存在！");
        const bool had = !pages->favourites.insert({r.userNo, r.param("coursewareNo")}).second;
        return Answer::json(Json{{"hasFav", had}});
    }, true);
    sandbox.ledger().declare(kRatingsKind, kMostRatingsOfACourseware, kTooManyRatings,
                             [weak = std::weak_ptr<CoursewarePages>(pages)](const std::string& userNo) -> std::size_t {
                                 auto held = weak.lock();
                                 if (!held) return 0;
                                 std::lock_guard lock(held->mutex);
                                 std::size_t most = 0;
                                 for (const auto& [no, list] : held->comments) most = std::max(most, ratingsOf(list, userNo));
                                 return most;
                             },
                             {"vlhb/kvt/mobilejuri/addCoursewareGradeLog.action"});
    action("addCoursewareGradeLog.action", Sandbox::Writes, [pages, portraits, &sandbox](const Request& r) {
        const auto built = StoredRecordBuilder::build(r.json(), ratingColumns());
        if (!built) return Answer::error(552, *built.refused);
        const std::string comment = jsonText(built.record, "userComment");
        const std::string score = jsonText(built.record, "scoreNum");
        if (Text::trim(comment).empty()) return Answer::error(552, "請填寫內容后再提交");
        std::lock_guard lock(pages->mutex);
        const std::string no = r.param("coursewareNo");
        if (!pages->courseware.count(no)) return Answer::error(552, "課件不存在！");
        const Account* account = sandbox.accounts().find(r.userNo);
        Json log{{"portraitPath", portraits->count(r.userNo) ? "portrait/" + r.userNo + ".jpg" : ""},
                 {"creater", r.userNo},
                 {"empName", account ? account->empName : ""},
                 {"scoreNum", score},
                 {"createDate", sandbox.clock().text()},
                 {"commentContent", comment},
                 // The writer's own, for the placeholder portrait of a man or a woman.
                 {"empSex", account ? jsonText(account->user, "empSex", "1") : "1"}};
        auto& list = pages->comments[no];
        if (auto full = sandbox.ledger().refusalPast(kRatingsKind, ratingsOf(list, r.userNo)))
            return Answer::error(552, *full);
        list.insert(list.begin(), log);
        return Answer::json(Json{{"success", true}});
    }, true);
    return pages;
}

}  // namespace hv::sandbox
