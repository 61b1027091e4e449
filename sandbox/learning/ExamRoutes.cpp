#include "sandbox/learning/ExamRoutes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Record.h"
#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

constexpr const char* kExamActions = "vlhb/kvt/mobilejuri/";
constexpr std::size_t kReportLength = 800;
constexpr const char* kExamTimeIsUp = "考試時間已到，本次答案未能保存！";
constexpr const char* kExamAnswersWrong = "考試答案有誤！";
constexpr const char* kNoSavedExam = "沒有保存的考試";
// A question's answer: the ids of its chosen options, a comma between each.
constexpr std::size_t kLongestExamAnswer = 200;
// The longest courseware number kept: the catalogue's are a few characters.
constexpr std::size_t kLongestCoursewareNumber = 50;

// The countdown on the phone submits at 0:00; its save is still on its way then.
constexpr long long kLateSaveSeconds = 30;

// One employee's exam of one courseware.
//
// A look at a paper (the start page) costs nothing. A paper exam's attempt counts when
// the exam page takes it up, and its time is the server's: it runs while the paper is
// open (from the take-up, or from taking up a saved attempt again) and stops at each
// save, so a resumed exam goes on from the time the server kept, whatever time the
// client claims. An answer for the attempt that comes once its time is over is refused.
struct EmployeeExam {
    long long attempts = 0;
    bool issued = false;  // an attempt under way: taken up, not submitted
    bool saved = false;   // an attempt saved and not submitted
    long long headId = 0;
    long long restSeconds = 0;          // the time left when the clock last stopped
    std::optional<double> openedAt;     // while the clock runs: since when
    // The head of the last attempt that ended when its time ran out, until another
    // starts: a save or a submission that still comes for it is told so.
    long long timedOutHead = 0;

    std::map<std::string, std::string> answers;  // question id -> chosen option ids
    std::optional<double> score;                 // a submitted paper's score
    std::optional<long long> status;             // a submitted report's grading state
    std::optional<long long> grade;              // a graded report: 0 差, 1 良, 2 優
    std::string createDate;
    long long reportId = 0;
    std::string reportCont;
};

struct ExamBook {
    mutable std::mutex mutex;
    std::vector<Json> papers;
    std::map<std::string, std::map<std::string, EmployeeExam>> employees;
    long long nextId = 1000;

    const Json* paper(const std::string& coursewareNo) const {
        for (const auto& p : papers)
            if (jsonText(p, "coursewareNo") == coursewareNo) return &p;
        return nullptr;
    }
    // The employee's exams by courseware: none for one who never took any.
    const std::map<std::string, EmployeeExam>& of(const std::string& userNo) const {
        static const std::map<std::string, EmployeeExam> none;
        auto it = employees.find(userNo);
        return it == employees.end() ? none : it->second;
    }
};

double examNow() { return Date::now().timeIntervalSince1970(); }

// The time left now, by the server's clock.
long long examRest(const EmployeeExam& e) {
    if (!e.openedAt) return e.restSeconds;
    const auto spent = static_cast<long long>(std::max(0.0, examNow() - *e.openedAt));
    return std::max(0LL, e.restSeconds - spent);
}

// Whether the open paper's time (with the grace for the last save on its way) lasts.
bool examTakesAnswers(const EmployeeExam& e) {
    return e.openedAt && examNow() - *e.openedAt <= double(e.restSeconds + kLateSaveSeconds);
}

// Starts the clock of an attempt under way (a save stops it again).
void openExam(EmployeeExam& e) {
    if (!e.openedAt) e.openedAt = examNow();
}

// Stops the clock at the time left.
void closeExam(EmployeeExam& e) {
    e.restSeconds = examRest(e);
    e.openedAt.reset();
}

long long examSeconds(const std::string& text) {
    auto colon = text.find(':');
    long long minutes = 0, seconds = 0;
    if (colon == std::string::npos) return -1;
    if (!record_detail::parseInteger(text.substr(0, colon), minutes) ||
        !record_detail::parseInteger(text.substr(colon + 1), seconds) || minutes < 0 || seconds < 0 || seconds > 59)
        return -1;
    return minutes * 60 + seconds;
}

std::string examClock(long long seconds) {
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

bool isPaperExam(const Json& paper) { return jsonInt(paper, "testType") == 1; }

bool examPassed(const Json& paper, const EmployeeExam& e) {
    if (isPaperExam(paper)) return e.score && *e.score >= jsonDouble(paper, "passScore");
    return e.status && (*e.status == 3 || *e.status == 4);
}

// Whether a new attempt may start: not passed, and make-ups left.
bool examMayStart(const Json& paper, const EmployeeExam& e) {
    return !examPassed(paper, e) && e.attempts <= jsonInt(paper, "allowRepeatTime");
}

Json attemptsJson(const EmployeeExam& e) { return e.attempts > 0 ? Json(e.attempts) : Json(nullptr); }

// The questions as the client sees them: without the answer key.
Json examQuestions(const Json& paper) {
    Json questions = Json::array();
    if (const Json* qsbs = jsonFind(paper, "qsbs"); qsbs && qsbs->is_array())
        for (Json q : *qsbs) {
            q.erase("answer");
            questions.push_back(std::move(q));
        }
    return questions;
}

Json examPaperJson(const Json& paper) {
    Json out = Json::object();
    for (const char* key : {"paperName", "totalScore", "passScore", "testLength", "allowRepeatTime", "paperBodys"})
        if (const Json* v = jsonFind(paper, key)) out[key] = *v;
    return out;
}

Json examHead(const std::string& coursewareNo, const Json& paper, const EmployeeExam& e) {
    Json bodies = Json::array();
    if (const Json* qsbs = jsonFind(paper, "qsbs"); qsbs && qsbs->is_array())
        for (const auto& q : *qsbs) {
            const Json* items = jsonFind(q, "questionItems");
            if (!items || !items->is_array() || items->empty()) continue;
            const std::string id = jsonText(items->front(), "qsBsHeadId");
            auto it = e.answers.find(id);
            bodies.push_back({{"testBodyId", e.headId * 100 + long(bodies.size())},
                              {"qsBsHeadId", (*items)[0]["qsBsHeadId"]},
                              {"testAns", it == e.answers.end() ? Json(nullptr) : Json(it->second)}});
        }
    return {{"testHeadId", e.headId}, {"coursewareNo", coursewareNo}, {"restTime", examClock(examRest(e))},
            {"bodys", bodies}};
}

// Keeps of an answer only the options of its own question, in the paper's order.
std::string examCleanAnswer(const Json& paper, const std::string& questionId, const std::string& value) {
    std::set<std::string> chosen;
    for (std::size_t at = 0; at <= value.size();) {
        auto comma = value.find(',', at);
        if (comma == std::string::npos) comma = value.size();
        if (comma > at) chosen.insert(value.substr(at, comma - at));
        at = comma + 1;
    }
    std::string kept;
    if (const Json* qsbs = jsonFind(paper, "qsbs"); qsbs && qsbs->is_array())
        for (const auto& q : *qsbs)
            for (const auto& item : jsonFind(q, "questionItems") ? q["questionItems"] : Json::array())
                if (jsonText(item, "qsBsHeadId") == questionId && chosen.count(jsonText(item, "qsBsBodyId")))
                    kept += (kept.empty() ? "" : ",") + jsonText(item, "qsBsBodyId");
    return kept;
}

std::size_t examQuestionCount(const Json& paper) {
    const Json* qsbs = jsonFind(paper, "qsbs");
    return qsbs && qsbs->is_array() ? qsbs->size() : 0;
}

// One answer of a sheet as kept: a question of the paper and only that question's own
// options, whatever else the entry held; `idKey` and `valueKey` name them as the body does.
RecordColumns examAnswerColumns(const Json& paper, const char* idKey, const char* valueKey) {
    RecordColumns answer(kExamAnswersWrong);
    answer.text(idKey).needed().upTo(20).orNumber();
    answer.text(valueKey)
        .upTo(kLongestExamAnswer)
        .orNumber()
        .refusedWith("每題答案不能超過" + std::to_string(kLongestExamAnswer) + "字！");
    answer.checkedBy([&paper, idKey, valueKey](const Json& kept) -> std::optional<Json> {
        const std::string id = jsonText(kept, idKey);
        return Json{{idKey, id}, {valueKey, examCleanAnswer(paper, id, jsonText(kept, valueKey))}};
    });
    return answer;
}

// A saved sheet: its answers, one a question at most. The time it claims is the
// server's to keep, not the body's.
RecordColumns examSaveColumns(const Json& paper) {
    RecordColumns sheet(kExamAnswersWrong);
    sheet.list("qusAns", examAnswerColumns(paper, "id", "value")).upTo(examQuestionCount(paper));
    return sheet;
}

// An update of the saved sheet: its head (course and attempt) and the changed answers.
RecordColumns examUpdateColumns(const Json& paper) {
    RecordColumns head(kNoSavedExam);
    head.text("coursewareNo").needed().upTo(kLongestCoursewareNumber);
    head.wholeNumber("testHeadId").needed();
    RecordColumns sheet(kNoSavedExam);
    sheet.object("testHead", std::move(head)).needed();
    sheet.list("testBodys", examAnswerColumns(paper, "qsBsHeadId", "testAns"))
        .upTo(examQuestionCount(paper))
        .refusedWith(kExamAnswersWrong);
    return sheet;
}

// The score from the sandbox's own key: a question counts when exactly its right
// options are chosen.
double examGrade(const Json& paper, const EmployeeExam& e) {
    double score = 0;
    const Json* qsbs = jsonFind(paper, "qsbs");
    if (!qsbs || !qsbs->is_array()) return 0;
    for (const auto& q : *qsbs) {
        const Json* items = jsonFind(q, "questionItems");
        if (!items || !items->is_array() || items->empty()) continue;
        auto it = e.answers.find(jsonText(items->front(), "qsBsHeadId"));
        if (it == e.answers.end() || it->second != jsonText(q, "answer")) continue;
        if (const Json* bodies = jsonFind(paper, "paperBodys"); bodies && bodies->is_array())
            for (const auto& b : *bodies)
                if (jsonInt(b, "qsType") == jsonInt(q, "qsType")) {
                    score += jsonDouble(b, "itemScore");
                    break;
                }
    }
    return score;
}

void loadEmployeeExam(EmployeeExam& e, const Json& seed, const CampusClock& clock, long long& nextId) {
    e.attempts = jsonInt(seed, "attempts");
    if (const Json* v = jsonFind(seed, "score"); v && v->is_number()) e.score = v->get<double>();
    if (const Json* v = jsonFind(seed, "status"); v && v->is_number()) e.status = v->get<long long>();
    if (const Json* v = jsonFind(seed, "grade"); v && v->is_number()) e.grade = v->get<long long>();
    if (jsonFind(seed, "daysAgo")) e.createDate = clock.day(-jsonInt(seed, "daysAgo"));
    if (const Json* saved = jsonFind(seed, "saved"); saved && saved->is_object()) {
        e.issued = e.saved = true;
        e.headId = nextId++;
        e.restSeconds = std::max(0LL, examSeconds(jsonText(*saved, "restTime")));
        if (const Json* answers = jsonFind(*saved, "answers"); answers && answers->is_object())
            for (const auto& [question, value] : answers->items()) e.answers[question] = jsonAsText(value);
        if (jsonFind(*saved, "reportCont")) {
            e.reportId = e.headId;
            e.reportCont = jsonText(*saved, "reportCont");
        }
    }
}

// A report as kept: its words, within the length the form allows.
const RecordColumns& examReportColumns() {
    static const RecordColumns columns = [] {
        RecordColumns report("心得內容有誤！");
        report.text("reportContent").upTo(kReportLength).orNumber().refusedWith("字數超限！");
        return report;
    }();
    return columns;
}

// A saved report's new text, and which report it is.
const RecordColumns& examReportChangeColumns() {
    static const RecordColumns columns = [] {
        RecordColumns report("沒有保存的心得");
        report.text("coursewareNo").needed().upTo(kLongestCoursewareNumber).orNumber();
        report.wholeNumber("userReportId").needed();
        report.text("reportCont").upTo(kReportLength).orNumber().refusedWith("字數超限！");
        return report;
    }();
    return columns;
}

// The page of `rows` a "page" and "limit" ask for, under `key`, with their number.
Answer examPage(const Request& r, const std::vector<Json>& rows, const char* key) {
    long long limit = r.intParam("limit", 10);
    if (limit < 1 || limit > 100) limit = 10;
    auto [first, end] = Request::slice(rows.size(), std::max(r.intParam("page", 1), 1LL), limit);
    return Answer::json(Json{{"total", rows.size()}, {key, Json(std::vector<Json>(rows.begin() + long(first), rows.begin() + long(end)))}});
}

Answer examRefused(const std::string& message) { return Answer::refusal(message); }

// The attempt whose time is over ends as it stands: what it saved in time is graded, an
// attempt with nothing saved is spent.
Answer examTimeIsUp(const Json& paper, EmployeeExam& e, const CampusClock& clock) {
    e.timedOutHead = e.headId;
    if (e.saved) {
        e.score = examGrade(paper, e);
        e.createDate = clock.day(0);
    }
    e.issued = e.saved = false;
    e.openedAt.reset();
    e.answers.clear();
    return examRefused(kExamTimeIsUp);
}

}  // namespace

void addExamRoutes(Sandbox& sandbox, const std::filesystem::path& examsFile) {
    auto book = std::make_shared<ExamBook>();
    if (auto seed = readJsonFile(examsFile); seed && seed->is_object()) {
        if (const Json* papers = jsonFind(*seed, "papers"); papers && papers->is_array())
            book->papers.assign(papers->begin(), papers->end());
        if (const Json* employees = jsonFind(*seed, "employees"); employees && employees->is_object())
            for (const auto& [userNo, exams] : employees->items())
                for (const auto& exam : exams)
                    loadEmployeeExam(book->employees[userNo][jsonText(exam, "coursewareNo")], exam, sandbox.clock(), book->nextId);
    } else {
        HV_LOG("Sandbox: no exams at " + examsFile.string());
    }
    auto action = [&sandbox, book](const std::string& operation, Sandbox::Access access,
                                   std::function<Answer(const Request&, std::map<std::string, EmployeeExam>&)> handler) {
        sandbox.handle(kExamActions + operation, access, [book, handler](const Request& r) {
            std::lock_guard lock(book->mutex);
            return handler(r, book->employees[r.userNo]);
        });
    };
    // The look-ups see the book read-only.
    sandbox.handleRead(std::string(kExamActions) + "courseTest_queryTestCourse.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ExamBook& exams) {
        std::lock_guard lock(exams.mutex);
        static const EmployeeExam untaken;
        const auto& mine = exams.of(r.userNo);
        std::vector<Json> rows;
        for (const auto& paper : exams.papers) {
            const std::string no = jsonText(paper, "coursewareNo");
            const auto taken = mine.find(no);
            const EmployeeExam& e = taken == mine.end() ? untaken : taken->second;
            if (!e.issued && !examMayStart(paper, e)) continue;
            rows.push_back({{"coursewareNo", no}, {"coursewareName", paper["coursewareName"]},
                            {"stuTime", jsonFind(paper, "stuTime") ? paper["stuTime"] : Json(nullptr)},
                            {"testType", paper["testType"]}, {"isSubmit", e.saved ? "N" : "Y"},
                            {"testTime", attemptsJson(e)}, {"stuScore", jsonText(paper, "stuScore")}});
        }
        return examPage(r, rows, "course");
    }, book);
    sandbox.handleRead(std::string(kExamActions) + "courseTest_queryTestScore.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ExamBook& exams) {
        std::lock_guard lock(exams.mutex);
        const auto& mine = exams.of(r.userNo);
        std::vector<Json> rows;
        for (const auto& paper : exams.papers) {
            const std::string no = jsonText(paper, "coursewareNo");
            auto it = mine.find(no);
            // An attempt still under way has no result yet.
            if (it == mine.end() || (!it->second.score && !it->second.status)) continue;
            const EmployeeExam& e = it->second;
            Json score = isPaperExam(paper) ? (e.score ? Json(*e.score) : Json(nullptr))
                                            : (e.grade ? Json(*e.grade) : Json(nullptr));
            rows.push_back({{"coursewareNo", no}, {"coursewareName", paper["coursewareName"]},
                            {"testType", paper["testType"]}, {"isSubmit", e.saved ? "N" : "Y"},
                            {"status", e.status ? Json(*e.status) : Json(nullptr)}, {"passScore", paper["passScore"]},
                            {"testScore", score}, {"testTime", e.attempts}, {"allowRepeatTime", paper["allowRepeatTime"]},
                            {"createDate", e.createDate.empty() ? Json(nullptr) : Json(e.createDate)},
                            {"stuScore", jsonText(paper, "stuScore")}, {"totalScore", paper["totalScore"]}});
        }
        return examPage(r, rows, "score");
    }, book);
    // A look at the paper (the start page) counts nothing and starts no clock; it carries
    // the head of an attempt already under way, with the time it has left. The exam page
    // takes the attempt up ("start" "Y"): that counts it and starts its clock, and taking
    // it up again while it runs is the same attempt on the same clock. So it writes, as
    // does a look that finds an attempt's time run out and ends it.
    action("courseTest_queryTestPaper.action", Sandbox::Writes, [book](const Request& r, auto& mine) {
        const std::string no = r.param("coursewareNo");
        const Json* paper = book->paper(no);
        if (!paper) return examRefused("沒有此課件的考試");
        EmployeeExam& e = mine[no];
        // An attempt whose time ran out with nothing saved is over. The look that finds
        // it so (the exam page asking for its time back from a suspension) is told that
        // the time is up, even when that was the last attempt.
        if (e.issued && !e.saved && e.openedAt && examRest(e) <= 0) {
            e.timedOutHead = e.headId;
            e.issued = false;
            e.openedAt.reset();
            if (!examMayStart(*paper, e)) return examRefused(kExamTimeIsUp);
        }
        if (!e.issued && !examMayStart(*paper, e)) return examRefused("本門考試已無補考機會");
        Json heads = Json::array();
        if (isPaperExam(*paper)) {
            if (!e.issued && r.param("start") == "Y") {
                ++e.attempts;
                e.issued = true;
                e.headId = book->nextId++;
                e.restSeconds = jsonInt(*paper, "testLength") * 60;
                e.answers.clear();
                e.timedOutHead = 0;
            }
            if (e.issued) {
                if (r.param("start") == "Y") openExam(e);
                heads.push_back(examHead(no, *paper, e));
            }
        }
        return Answer::json(Json{{"testPaper", examPaperJson(*paper)}, {"qsbs", examQuestions(*paper)}, {"testHeads", heads}});
    });
    // The saved attempt: looked at, or taken up again ("start" "Y"), which starts its
    // clock from the time kept: a write.
    action("courseTest_queryTest.action", Sandbox::Writes, [book](const Request& r, auto& mine) {
        const std::string no = r.param("coursewareNo");
        const Json* paper = book->paper(no);
        if (!paper) return examRefused("沒有此課件的考試");
        EmployeeExam& e = mine[no];
        Json heads = Json::array();
        if (e.saved && isPaperExam(*paper)) {
            if (r.param("start") == "Y") openExam(e);
            heads.push_back(examHead(no, *paper, e));
        }
        return Answer::json(Json{{"testPaper", examPaperJson(*paper)}, {"qsbs", examQuestions(*paper)}, {"testHeads", heads}});
    });
    action("courseTest_saveTest.action", Sandbox::Writes, [book, clock = sandbox.sharedClock()](const Request& r, auto& mine) {
        const Json body = r.json();
        const std::string no = jsonText(body, "coursewareNo");
        const Json* paper = book->paper(no);
        if (!paper || !isPaperExam(*paper)) return examRefused("沒有此課件的考試");
        EmployeeExam& e = mine[no];
        // A save of the attempt whose time ran out is late, not early.
        if (!e.issued) return examRefused(e.timedOutHead ? kExamTimeIsUp : "請先開始考試");
        const auto built = StoredRecordBuilder::build(body, examSaveColumns(*paper));
        if (!built) return examRefused(*built.refused);
        std::map<std::string, std::string> answers;
        if (const Json* entries = jsonFind(built.record, "qusAns"))
            for (const auto& entry : *entries)
                if (const std::string value = jsonText(entry, "value"); !value.empty()) answers[jsonText(entry, "id")] = value;
        // Answers count only while the paper is open and its time lasts; the time the
        // body claims is not read.
        if (!examTakesAnswers(e)) return examTimeIsUp(*paper, e, *clock);
        if (answers.empty() && !e.saved) return Answer::json(Json{{"testHeads", Json::array()}});
        e.answers = std::move(answers);
        e.saved = true;
        closeExam(e);
        return Answer::json(Json{{"testHeads", Json::array({examHead(no, *paper, e)})}});
    });
    action("courseTest_updateTest.action", Sandbox::Writes, [book, clock = sandbox.sharedClock()](const Request& r, auto& mine) {
        const Json body = r.json();
        const Json* head = jsonFind(body, "testHead");
        const std::string no = head ? jsonText(*head, "coursewareNo") : std::string();
        const Json* paper = book->paper(no);
        auto it = mine.find(no);
        if (head && paper && it != mine.end() && it->second.timedOutHead &&
            jsonInt(*head, "testHeadId") == it->second.timedOutHead)
            return examRefused(kExamTimeIsUp);
        if (!paper || it == mine.end() || !it->second.saved || jsonInt(*head, "testHeadId") != it->second.headId)
            return examRefused(kNoSavedExam);
        const auto built = StoredRecordBuilder::build(body, examUpdateColumns(*paper));
        if (!built) return examRefused(*built.refused);
        EmployeeExam& e = it->second;
        // Answers change only while the paper is open and its time lasts; once it ran
        // out the attempt ends on the answers saved in time. The head's time is not read.
        if (!examTakesAnswers(e)) return examTimeIsUp(*paper, e, *clock);
        if (const Json* bodies = jsonFind(built.record, "testBodys"))
            for (const auto& b : *bodies) {
                const std::string id = jsonText(b, "qsBsHeadId");
                const std::string value = jsonText(b, "testAns");
                if (value.empty()) e.answers.erase(id);
                else e.answers[id] = value;
            }
        closeExam(e);
        return Answer::json(Json{{"testHead", examHead(no, *paper, e)}});
    });
    action("courseTest_submitTest.action", Sandbox::Writes, [book, clock = sandbox.sharedClock()](const Request& r, auto& mine) {
        const Json body = r.json();
        const std::string no = jsonText(body, "coursewareNo");
        const Json* paper = book->paper(no);
        auto it = mine.find(no);
        const Json* head = jsonFind(body, "testHead");
        if (paper && it != mine.end() && head && it->second.timedOutHead &&
            jsonInt(*head, "testHeadId") == it->second.timedOutHead)
            return examRefused(kExamTimeIsUp);
        if (!paper || it == mine.end() || !it->second.saved || !head || jsonInt(*head, "testHeadId") != it->second.headId)
            return examRefused("本次考試已提交");
        EmployeeExam& e = it->second;
        e.score = examGrade(*paper, e);
        e.issued = e.saved = false;
        e.openedAt.reset();
        e.answers.clear();
        e.createDate = clock->day(0);
        return Answer::json(Json{{"success", true}});
    });

    sandbox.handleRead(std::string(kExamActions) + "courseTest_queryReportContent.action", std::nullopt,
                       [](const Sandbox&, const Request& r, const ExamBook& exams) {
        std::lock_guard lock(exams.mutex);
        const auto& mine = exams.of(r.userNo);
        const std::string no = r.param("coursewareNo");
        auto it = mine.find(no);
        if (it == mine.end() || !it->second.saved || !it->second.reportId) return Answer::json(Json{{"report", nullptr}});
        const EmployeeExam& e = it->second;
        return Answer::json(Json{{"report",
                                  {{"userReportId", e.reportId}, {"paperNo", "P-" + no}, {"userNo", r.userNo},
                                   {"reportCont", e.reportCont.empty() ? Json(nullptr) : Json(e.reportCont)},
                                   {"reportTime", e.attempts}, {"testScore", nullptr}, {"coursewareNo", no}}}});
    }, book);
    action("courseTest_insertReportContent.action", Sandbox::Writes, [book](const Request& r, auto& mine) {
        const std::string no = r.param("coursewareNo");
        const Json* paper = book->paper(no);
        if (!paper || isPaperExam(*paper)) return examRefused("沒有此課件的考試");
        EmployeeExam& e = mine[no];
        if (e.saved) return examRefused("已有保存的心得，請繼續考試");
        if (!examMayStart(*paper, e)) return examRefused("本門考試已無補考機會");
        const auto built = StoredRecordBuilder::build(r.json(), examReportColumns());
        if (!built) return examRefused(*built.refused);
        const std::string text = jsonText(built.record, "reportContent");
        ++e.attempts;
        e.issued = e.saved = true;
        e.reportId = e.headId = book->nextId++;
        e.reportCont = text;
        return Answer::json(Json{{"reportId", e.reportId}});
    });
    action("courseTest_updateUserReport.action", Sandbox::Writes, [book](const Request& r, auto& mine) {
        const Json body = r.json();
        const Json* sent = jsonFind(body, "report");
        if (!sent || !sent->is_object()) return examRefused("沒有保存的心得");
        const auto built = StoredRecordBuilder::build(*sent, examReportChangeColumns());
        if (!built) return examRefused(*built.refused);
        const Json& report = built.record;
        const std::string no = jsonText(report, "coursewareNo");
        auto it = mine.find(no);
        if (it == mine.end() || !it->second.saved || jsonInt(report, "userReportId", -1) != it->second.reportId)
            return examRefused("沒有保存的心得");
        const std::string text = jsonText(report, "reportCont");
        EmployeeExam& e = it->second;
        e.reportCont = text;
        // The report as kept, as the report's page reads it: not the body sent.
        return Answer::json(Json{{"report",
                                  {{"userReportId", e.reportId}, {"paperNo", "P-" + no}, {"userNo", r.userNo},
                                   {"reportCont", e.reportCont.empty() ? Json(nullptr) : Json(e.reportCont)},
                                   {"reportTime", e.attempts}, {"testScore", nullptr}, {"coursewareNo", no}}}});
    });
    action("courseTest_submitReportContent.action", Sandbox::Writes, [book, clock = sandbox.sharedClock()](const Request& r, auto& mine) {
        const std::string no = r.param("coursewareNo");
        auto it = mine.find(no);
        if (it == mine.end() || !it->second.saved || r.intParam("reportId", -1) != it->second.reportId)
            return examRefused("本次考試已提交");
        EmployeeExam& e = it->second;
        e.issued = e.saved = false;
        e.status = 1;
        e.grade.reset();
        e.createDate = clock->day(0);
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
