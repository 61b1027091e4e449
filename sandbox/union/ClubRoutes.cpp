#include "sandbox/union/ClubRoutes.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "sandbox/BookMutex.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/forms/SignOffHistory.h"

namespace hv::sandbox {

namespace {

constexpr const char* kHistoryPath = "vlhb/workflow/workFlow_queryOrderInfoByUserOrderId.action";
constexpr const char* kModelPath = "vlhb/workflow/workFlow_queryFormModel.action";
constexpr const char* kAnnouncementPath = "vlhb/nau/announcement_queryAnnounceById.action";
constexpr const char* kJoinProcess = "UNION-VLHB";
constexpr std::size_t kTextLimit = 250;

// The keys of a club itself; the rest of a club record is the employee's application.
constexpr const char* kClubKeys[] = {"unionInfoId", "unionName",  "unionDesc", "unionManagerEmpNo", "unionManagerEmpName",
                                     "telephone",   "logoUrl",    "bgUrl",     "unionManagerMail"};
constexpr const char* kApplicationKeys[] = {"isUnionMember", "status", "unionEnterId", "formNo", "experience", "honor"};
constexpr const char* kOthersApplication = "不能為他人的申請發起簽核！";

// What a join application keeps of its body: the experience and the honours (each as the
// form bounds it), the club and, for a renewal, the employee's own application; the
// contacts the form sends are not kept, and the rest is the server's.
RecordColumns joinColumns() {
    RecordColumns apply("申請內容不完整");
    for (const char* key : {"experience", "honor"}) apply.text(key).upTo(kTextLimit).refusedWith("不能超過250字");
    apply.wholeNumber("unionInfoId").needed().between(1, 1LL << 40).refusedWith("請選擇社團");
    apply.text("unionEnterId").orNumber().upTo(20).refusedWith("不能修改他人的申請！");
    return apply;
}

class ClubBook {
public:
    explicit ClubBook(Json seed) : seed_(std::move(seed)) {
        if (const Json* clubs = jsonFind(seed_, "clubs"); clubs && clubs->is_array())
            for (const auto& club : *clubs) {
                Json own = Json::object();
                for (const char* key : kClubKeys)
                    if (club.contains(key)) own[key] = club[key];
                clubs_.push_back(std::move(own));
            }
    }

    Answer all() const {
        Json list = Json::array();
        for (const auto& club : clubs_) list.push_back(club);
        return Answer::json(Json{{"unionInfoList", list}});
    }

    Answer detail(const Request& r) const {
        std::lock_guard lock(mutex_);
        auto id = r.intParamIn("unionInfoId", 1, 1LL << 40);
        const Json* club = id ? clubOf(*id) : nullptr;
        if (!club) return Answer::refusal("社團不存在！");
        return Answer::json(Json{{"unionInfo", withApplication(*club, storedApplicationOf(r.userNo, *id))}});
    }

    Answer join(const Request& r) {
        Json body = r.json();
        const Json* apply = body.is_object() ? jsonFind(body, "unionApply") : nullptr;
        if (!apply || !apply->is_object()) return Answer::error(552, "申請內容不完整");
        const auto built = StoredRecordBuilder::build(*apply, joinColumns());
        if (!built) return Answer::error(552, *built.refused);
        const Json& kept = built.record;
        // The club by its number, as the list gives it.
        if (!kept["unionInfoId"].is_number_integer()) return Answer::error(552, "請選擇社團");
        const long long clubId = kept["unionInfoId"].get<long long>();
        std::lock_guard lock(mutex_);
        const Json* club = clubOf(clubId);
        if (!club) return Answer::refusal("社團不存在！");
        Json& application = applicationOf(r.userNo, clubId);
        const std::string status = jsonText(application, "status");
        if (status == "S" || status == "2") return Answer::refusal("申請已在審核中或已核准");
        // A renewal names the employee's own application of this club, nothing else.
        const std::string enterId = jsonText(kept, "unionEnterId");
        if (!enterId.empty() && enterId != jsonText(application, "unionEnterId"))
            return Answer::refusal("不能修改他人的申請！");
        if (jsonText(application, "unionEnterId").empty()) {
            application["unionEnterId"] = std::to_string(++nextId_);
            char formNo[32];
            std::snprintf(formNo, sizeof formNo, "UA%08lld", nextId_);
            application["formNo"] = formNo;
        }
        application["status"] = "0";
        // What the form left empty is cleared, as the form shows it.
        for (const char* key : {"experience", "honor"}) application[key] = jsonText(kept, key);
        return Answer::json(Json{{"unionApply", withApplication(*club, application)}});
    }

    // Whether the employee's application with this id may go to sign-off along `steps`:
    // his own, just submitted ("0"), its first signer the club's chief; the refusal's
    // text, or empty.
    std::string startRefusal(const std::string& userNo, long long enterId, const Json& steps) {
        std::lock_guard lock(mutex_);
        const std::string id = std::to_string(enterId);
        const Json* club = nullptr;
        std::string status;
        for (const auto& own : clubs_) {
            const Json& application = applicationOf(userNo, jsonInt(own, "unionInfoId", -1));
            if (jsonText(application, "unionEnterId") == id) {
                club = &own;
                status = jsonText(application, "status");
            }
        }
        if (!club) return someoneHas(userNo, id) ? kOthersApplication : "申請記錄不存在！";
        if (status == "S") return "表單已提交簽核，不能重複提交！";
        if (status != "0") return "表單狀態不能提交簽核！";
        if (steps.is_array())
            for (const auto& step : steps) {
                const std::string type = step.is_object() ? jsonText(step, "modelType") : std::string();
                if (type != "TaskModel" && type != "CustomModel") continue;
                const Json& actors = step.contains("signActores") ? step["signActores"] : Json();
                if (actors.is_array() && actors.size() == 1 &&
                    jsonText(actors[0], "actorEmpNo") == jsonText(*club, "unionManagerEmpNo"))
                    return {};
                break;
            }
        return "第一簽核人須為社團負責人！";
    }

    // The state of the employee's own application with this id, and its club's manager;
    // nothing when it is none of his.
    std::optional<std::pair<std::string, std::string>> ownApplication(const std::string& userNo, long long enterId) const {
        std::lock_guard lock(mutex_);
        for (const auto& club : clubs_) {
            const Json application = storedApplicationOf(userNo, jsonInt(club, "unionInfoId", -1));
            if (jsonText(application, "unionEnterId") == std::to_string(enterId))
                return std::pair{jsonText(application, "status"), jsonText(club, "unionManagerEmpName")};
        }
        return std::nullopt;
    }

    // Moves the application into sign-off from open only, checked as it is written; the
    // refusal's text, or empty.
    std::string start(const std::string& userNo, long long enterId) {
        std::lock_guard lock(mutex_);
        for (const auto& club : clubs_) {
            Json& application = applicationOf(userNo, jsonInt(club, "unionInfoId", -1));
            if (jsonText(application, "unionEnterId") != std::to_string(enterId)) continue;
            if (jsonText(application, "status") != "0") return "表單狀態不能提交簽核！";
            application["status"] = "S";
            return {};
        }
        return "申請記錄不存在！";
    }

    const Json& announcement() const { return seed_.contains("announcement") ? seed_["announcement"] : empty_; }

private:
    const Json* clubOf(long long id) const {
        for (const auto& club : clubs_)
            if (jsonInt(club, "unionInfoId", -1) == id) return &club;
        return nullptr;
    }
    // The employee's application of a club: his own seeded one ("applications" by
    // employee), else none yet.
    Json& applicationOf(const std::string& userNo, long long clubId) {
        auto& mine = byUser_[userNo];
        auto [it, fresh] = mine.try_emplace(clubId);
        if (fresh) it->second = seededApplicationOf(userNo, clubId);
        return it->second;
    }
    // The same as read: the seed's while the employee has not applied here, keeping nothing.
    Json storedApplicationOf(const std::string& userNo, long long clubId) const {
        if (const auto mine = byUser_.find(userNo); mine != byUser_.end())
            if (const auto it = mine->second.find(clubId); it != mine->second.end()) return it->second;
        return seededApplicationOf(userNo, clubId);
    }
    Json seededApplicationOf(const std::string& userNo, long long clubId) const {
        Json application = Json::object();
        if (const Json* all = jsonFind(seed_, "applications"))
            if (const Json* seeded = jsonFind(*all, userNo); seeded && seeded->is_array())
                for (const auto& given : *seeded)
                    if (jsonInt(given, "unionInfoId", -1) == clubId)
                        for (const char* key : kApplicationKeys)
                            if (given.contains(key)) application[key] = given[key];
        return application;
    }
    // Whether an employee other than `userNo` has the application with this id, seeded or
    // made in this run.
    bool someoneHas(const std::string& userNo, const std::string& enterId) {
        std::vector<std::string> others;
        if (const Json* all = jsonFind(seed_, "applications"); all && all->is_object())
            for (auto who = all->begin(); who != all->end(); ++who) others.push_back(who.key());
        for (const auto& [who, applications] : byUser_) others.push_back(who);
        for (const auto& who : others) {
            if (who == userNo) continue;
            for (const auto& club : clubs_)
                if (jsonText(applicationOf(who, jsonInt(club, "unionInfoId", -1)), "unionEnterId") == enterId)
                    return true;
        }
        return false;
    }
    static Json withApplication(const Json& club, const Json& application) {
        Json record = club;
        for (auto field = application.begin(); field != application.end(); ++field) record[field.key()] = field.value();
        return record;
    }

    Json seed_, empty_ = Json::object();
    std::vector<Json> clubs_;
    mutable BookMutex mutex_;
    std::map<std::string, std::map<long long, Json>> byUser_;  // employee -> club -> application
    long long nextId_ = 8800;
};

}  // namespace

void addClubRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications, const std::filesystem::path& seedFile,
                   const std::filesystem::path& filesDir) {
    auto book = std::make_shared<ClubBook>(readJsonFile(seedFile).value_or(Json::object()));
    sandbox.handleRead("vlhb/party/union_queryAllUnions.action", std::nullopt,
                       [](const Sandbox&, const Request&, const ClubBook& clubs) { return clubs.all(); }, book);
    sandbox.handleRead("vlhb/party/union_queryUnionInfoById.action", std::nullopt, &ClubBook::detail, book);
    sandbox.handle("vlhb/party/union_submitUnionApply.action", Sandbox::Writes, [book](const Request& r) { return book->join(r); });

    applications->addSignOffStart(
        kJoinProcess, {[book](const std::string& userNo, long long enterId, const Json& steps) {
                           return book->startRefusal(userNo, enterId, steps);
                       },
                       [book](const std::string& userNo, long long enterId) { return book->start(userNo, enterId); }});

    // A seeded application's history: its state along the joining process, signed by the
    // club's manager. One started in this run is the sign-off service's own.
    // The route it hands on to reads only, as this one does.
    auto history = std::make_shared<const Sandbox::Handler>(sandbox.handlerOf(kHistoryPath));
    sandbox.handleRead(kHistoryPath, std::nullopt,
                       [](const Sandbox& sandbox, const Request& r, const ClubBook& clubs, const Sandbox::Handler& history) {
        Answer answer = history ? history(r) : Answer::refusal("簽核單不存在！");
        if (answer.status == 200) return answer;
        auto own = clubs.ownApplication(r.userNo, r.intParam("userOrderId", -1));
        if (!own) return answer;
        Json model = sandbox.answerAs(r.userNo, kModelPath, Json{{"formNo", kJoinProcess}});
        Json steps = model.contains("modeles") && model["modeles"].is_array() ? model["modeles"] : Json::array();
        for (auto& step : steps)
            if (isSigningStep(step)) {
                step["signActores"] = Json::array({{{"actorEmpName", own->second}}});
                break;
            }
        return Answer::json(Json{{"userOrderId", r.intParam("userOrderId", -1)},
                                 {"taskes", signOffTasks(steps, own->first, "", "", sandbox.clock())}});
    }, book, history);

    auto announcement = std::make_shared<const Sandbox::Handler>(sandbox.handlerOf(kAnnouncementPath));
    sandbox.handleRead(kAnnouncementPath, std::nullopt,
                       [](const Sandbox&, const Request& r, const ClubBook& clubs, const Sandbox::Handler& announcement) {
        const Json& doc = clubs.announcement();
        if (!doc.empty() && r.param("id") == jsonAsText(doc.value("htmlDocId", Json(""))))
            return Answer::json(Json{{"announcement", doc}});
        return announcement ? announcement(r) : Answer::refusal("公告不存在！");
    }, book, announcement);
    if (!filesDir.empty()) serveFiles(sandbox, filesDir, "vlhb/resources/download/");
}

}  // namespace hv::sandbox
