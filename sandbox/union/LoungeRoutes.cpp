#include "sandbox/union/LoungeRoutes.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNotHerApplication = "申請記錄不存在或不是您的申請！";
// Her bed applications held open (open, in sign-off, rejected): past this many a new one
// waits until one is closed or deleted.
constexpr const char* kBedDraftsKind = "bed application drafts";
constexpr std::size_t kMostBedDrafts = 20;
constexpr const char* kTooManyBedDrafts = "未結案的床位申請已達20筆，請待結案或刪除草稿後再新增！";
constexpr const char* kPeriodTooLong = "結束時間不能晚於一年之後！";
constexpr const char* kBedNotOffered = "該床位已被佔用，請選擇其他床位！";
constexpr const char* kBedPhotosNeeded = "請先上傳所需照片!";

// A day written "yyyy-MM-dd", comparable as text.
std::string dayText(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

// A period's day ("yyyy-MM-dd"); empty when the text names no calendar day (2027-02-30).
std::string periodDay(const Json& record, const char* key) {
    auto day = Request::readDay(jsonText(record, key), '-');
    return day ? dayText(*day) : std::string();
}

// Holding a bed: an application in sign-off, confirmed or approved. A draft or a
// rejected one holds none, so that no saved draft takes a bed from everyone's list.
bool holdsBed(const Json& apply) {
    const std::string state = jsonText(apply, "state");
    return state == "S" || state == "1" || state == "2";
}

// The day a year after `today`, less one: the last day a pregnancy or nursing period can
// reach from today (nursing ends the day before the child's first birthday), and so the
// last day the form's end picker offers.
std::string lastPeriodDay(const std::string& today) {
    using namespace std::chrono;
    auto day = Request::readDay(today, '-');
    if (!day) return {};
    year_month_day next{day->year() + years(1), day->month(), day->day()};
    if (!next.ok()) next = year_month_day_last(next.year(), month_day_last(next.month()));
    return dayText(year_month_day{sys_days(next) - days(1)});
}

bool overlaps(const Json& a, const Json& b) {
    return periodDay(a, "specialBeginDate") <= periodDay(b, "specialEndDate") &&
           periodDay(b, "specialBeginDate") <= periodDay(a, "specialEndDate");
}

// What a bed application keeps of its body: the bed and the period (each day the text of
// the form's picker); the photos are her own group, given apart, and everything else is
// the server's. The number names her saved application when she changes it.
RecordColumns bedApplicationColumns() {
    RecordColumns apply("申請內容有誤！");
    apply.wholeNumber("specialWroomApplyHId").between(1, 1LL << 40).refusedWith(kNotHerApplication);
    for (const char* key : {"specialBeginDate", "specialEndDate"})
        apply.text(key).upTo(19).refusedWith("請選擇孕期/哺乳期的開始與結束時間！");
    apply.wholeNumber("specialWomanBedId").between(1, 1LL << 40).refusedWith("床位不存在！");
    return apply;
}

class LoungeBook {
public:
    LoungeBook(Json seed, std::shared_ptr<ApplicationBook> applications, std::shared_ptr<const EmployeeBook> employees,
               std::shared_ptr<const CampusClock> clock)
        : applications_(std::move(applications)), employees_(std::move(employees)), clock_(std::move(clock)) {
        if (const Json* rooms = jsonFind(seed, "rooms"); rooms && rooms->is_array()) rooms_ = *rooms;
        const Json* seeded = jsonFind(seed, "applications");
        if (!seeded || !seeded->is_object()) return;
        for (auto who = seeded->begin(); who != seeded->end(); ++who) {
            if (!who->is_array()) continue;
            for (auto it = who->rbegin(); it != who->rend(); ++it) {
                Json apply = *it;
                clock_->datesFromToday(apply);
                applications_->add(who.key(), kLoungeApplications, std::move(apply));
            }
        }
    }

    // The list asks for no period, so it offers a bed for the day it is asked on: a bed
    // the seed does not mark taken and no application holds today. A hold of later days
    // leaves it on the list; the save and the start of sign-off refuse a clash for the
    // period asked. Each bed reads only the applications that name it.
    bool bedFree(const Json& bed, const std::string& today) const {
        if (jsonText(bed, "taken") == "Y") return false;
        bool held = false;
        applications_->forEachWith(kLoungeApplications, jsonInt(bed, "specialWomanBedId", -1),
                                   [&](const std::string&, const Json& apply) {
                                       held = held || (holdsBed(apply) && periodDay(apply, "specialBeginDate") <= today &&
                                                       today <= periodDay(apply, "specialEndDate"));
                                   });
        return !held;
    }
    // Today at the campus, "yyyy-MM-dd".
    std::string campusDay() const { return clock_->day(0).substr(0, 10); }

    Json freeBeds(const Json& room) const {
        const std::string today = campusDay();
        Json free = Json::array();
        if (const Json* beds = jsonFind(room, "beds"); beds && beds->is_array())
            for (const auto& bed : *beds)
                if (bedFree(bed, today))
                    free.push_back(Json{{"specialWomanBedId", bed["specialWomanBedId"]}, {"bedNo", bed["bedNo"]}});
        return free;
    }

    Json freeRooms(const std::string& areaType) const {
        Json rooms = Json::array();
        for (const auto& room : rooms_)
            if (jsonText(room, "areaType") == areaType && !freeBeds(room).empty())
                rooms.push_back(Json{{"specialWomanRoomId", room["specialWomanRoomId"]}, {"roomName", room["roomName"]}});
        return rooms;
    }

    Json bedsOfRoom(long long roomId) const {
        for (const auto& room : rooms_)
            if (jsonInt(room, "specialWomanRoomId", -1) == roomId) return freeBeds(room);
        return Json::array();
    }

    // The room and the bed record of a bed id; none when no room has it.
    std::optional<std::pair<Json, Json>> bed(long long bedId) const {
        for (const auto& room : rooms_)
            if (const Json* beds = jsonFind(room, "beds"); beds && beds->is_array())
                for (const auto& b : *beds)
                    if (jsonInt(b, "specialWomanBedId", -1) == bedId) return std::pair{room, b};
        return std::nullopt;
    }

    std::optional<Json> recentFiling(const std::string& userNo) const {
        auto filings = applications_->page(userNo, kWomenCareFilings, 1, 1).first;
        if (filings.empty()) return std::nullopt;
        return filings[0];
    }

    // Why `apply` (her application, under `head` when saved) may not hold its bed for its
    // period: the bed held by another application for overlapping days, or she holding
    // another bed then; empty when it may. It reads the bed's applications and her own
    // only. Two starts of sign-off never both pass it for one bed: the sign-off service
    // checks and starts one at a time, and a save leaves a draft, which holds nothing.
    std::string clash(const std::string& userNo, const Json& apply, long long head) {
        const long long bedId = jsonInt(apply, "specialWomanBedId", -1);
        auto holdsThen = [&](const Json& other) {
            return jsonInt(other, "specialWroomApplyHId", -2) != head && holdsBed(other) && overlaps(apply, other);
        };
        bool bedHeld = false, sheHolds = false;
        applications_->forEachWith(kLoungeApplications, bedId, [&](const std::string&, const Json& other) {
            bedHeld = bedHeld || holdsThen(other);
        });
        if (bedHeld) return "該床位在所選期間已被申請！";
        applications_->forEach(userNo, kLoungeApplications, [&](const Json& other) {
            sheHolds = sheHolds || (jsonInt(other, "specialWomanBedId", -2) != bedId && holdsThen(other));
        });
        return sheHolds ? "您在所選期間已有床位申請！" : "";
    }

    // The record as the server keeps it: of what the client sent (as built from its
    // columns), the bed, the period and the photos, each checked; who applies, the names,
    // the age, the cost number, the contacts, the dates, the type, the state and the
    // numbers are the server's.
    std::pair<Json, std::string> save(const std::string& userNo, const Json& sent,
                                      const std::string& photos) {
        if (!recentFiling(userNo)) return {Json(), "請先備案再申請"};
        const long long head = jsonInt(sent, "specialWroomApplyHId", -1);
        std::optional<Json> stored;
        if (sent.contains("specialWroomApplyHId")) {
            stored = applications_->find(userNo, kLoungeApplications, head);
            if (!stored) return {Json(), kNotHerApplication};
            const std::string state = jsonText(*stored, "state");
            if (state != "0" && state != "X") return {Json(), "表單已提交簽核，不能修改！"};
        }
        const std::string begin = periodDay(sent, "specialBeginDate"), end = periodDay(sent, "specialEndDate");
        if (begin.empty() || end.empty()) return {Json(), "請選擇孕期/哺乳期的開始與結束時間！"};
        if (end < begin) return {Json(), "開始時間不能大於結束時間"};
        // The days the form's pickers offer: none before today (a saved start that has
        // passed stands), none past a year from today.
        const std::string today = campusDay();
        if (begin < today && !(stored && periodDay(*stored, "specialBeginDate") == begin))
            return {Json(), "開始時間不能早於今天！"};
        if (end > lastPeriodDay(today)) return {Json(), kPeriodTooLong};
        if (photos.empty()) return {Json(), kBedPhotosNeeded};
        const long long bedId = jsonInt(sent, "specialWomanBedId", -1);
        auto place = bed(bedId);
        if (!place) return {Json(), "床位不存在！"};
        // Only a bed the list offers, or the one her saved application names already
        // (the form sends that back unchanged, though another may hold it today).
        const bool keptBed = stored && jsonInt(*stored, "specialWomanBedId", -2) == bedId;
        if (!keptBed && !bedFree(place->second, today)) return {Json(), kBedNotOffered};
        Json apply{{"specialWomanBedId", bedId}, {"specialBeginDate", begin + "T00:00:00"},
                   {"specialEndDate", end + "T00:00:00"}, {"applyFile", photos}};
        if (std::string why = clash(userNo, apply, stored ? head : -2); !why.empty()) return {Json(), why};
        const auto& [room, bedRecord] = *place;
        apply["applyNo"] = apply["empNo"] = userNo;
        apply["applyName"] = employees_->text(userNo, "empName");
        apply["applyType"] = "1";
        apply["costNo"] = employees_->text(userNo, "deptNo");
        if (std::string mobile = employees_->text(userNo, "mobilePhone"); !mobile.empty()) apply["mobilePhone"] = mobile;
        apply["applyDate"] = clock_->text();
        // Her age as the form counts it: this year less the year of her birth.
        if (auto born = Request::readDay(employees_->text(userNo, "datBir"), '-'))
            apply["age"] = int(Request::readDay(today, '-')->year()) - int(born->year());
        apply["roomName"] = room["roomName"];
        apply["areaType"] = room["areaType"];
        apply["areaTypeDesc"] = room["areaTypeDesc"];
        apply["bedNo"] = bedRecord["bedNo"];
        apply["state"] = "0";
        if (stored) {
            for (const char* key : {"formNo", "specialWroomApplyHId"}) apply[key] = (*stored)[key];
            // In one step with the check of its state: a save that overlaps the start of its
            // own sign-off is refused, never puts it back to open under a running order.
            if (std::string why = applications_->replace(userNo, kLoungeApplications, apply, nullptr, "0X"); !why.empty())
                return {Json(), why};
        } else {
            auto full = applications_->add(userNo, kLoungeApplications, apply, [&apply](Json& kept, long long n) {
                kept["specialWroomApplyHId"] = n + kLoungeApplications.headBase;
                kept["formNo"] = "PU" + std::to_string(n);
                apply = kept;
            });
            if (full) return {Json(), *full};
        }
        return {apply, {}};
    }

    std::string remove(const std::string& userNo, long long id) {
        auto stored = applications_->find(userNo, kLoungeApplications, id);
        if (!stored) return kNotHerApplication;
        return applications_->remove(userNo, kLoungeApplications, id,
                                     ApplicationBook::onlyFrom(kLoungeApplications, "0X", "表單已提交簽核，不能刪除！"));
    }

private:
    Json rooms_ = Json::array();
    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
};

}  // namespace

void addLoungeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                     std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile) {
    auto parsed = readJsonFile(seedFile);
    Json seed = parsed && parsed->is_object() ? *parsed : Json::object();
    auto book = std::make_shared<LoungeBook>(seed, applications, std::move(employees), sandbox.sharedClock());
    // Her own open or rejected application goes to sign-off while its bed is still free
    // for its period: a draft holds no bed, so the first to go to sign-off takes it.
    std::weak_ptr<LoungeBook> weakBook = book;
    applications->addSignOffKind(
        kLoungeApplications, "0X",
        [weakBook](const std::string& userNo, const Json& apply) {
            auto lounge = weakBook.lock();
            return lounge ? lounge->clash(userNo, apply, jsonInt(apply, "specialWroomApplyHId", -1)) : std::string();
        },
        [](const std::string&, const Json&) { return std::string(kBedPhotosNeeded); });
    applications->declareLedgerKind(sandbox.ledger(), kLoungeApplications, kBedDraftsKind, kMostBedDrafts,
                                    kTooManyBedDrafts, kHeldApplicationStates,
                             {"vlhb/party/womanZone_saveBedApply.action", {"vlhb/workflow/workFlow_startProcessByFormNo.action", kLoungeApplications.processCode}});
    Sandbox* server = &sandbox;
    auto member = [server](const Request& request) { return server->accounts().find(request.userNo) != nullptr; };
    const std::string expired = "登錄已過期，請重新登錄！";
    // `how`: whether it writes, or the photo-group role of a route that does.
    auto route = [&sandbox, member, expired](const char* path, auto how, std::function<Answer(const Request&)> answer) {
        sandbox.handle(std::string("vlhb/party/") + path, how, [member, expired, answer](const Request& request) {
            if (!member(request)) return Answer::error(550, expired);
            return answer(request);
        });
    };
    // Her own applications, whatever number the body names.
    sandbox.handleRead("vlhb/party/womanZone_queryRecordsByEmpNo.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const ApplicationBook& forms) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(
            Json{{"roomApplyInfoList", forms.page(request.userNo, kLoungeApplications, 1, 100000).first}});
    }, applications);
    sandbox.handleRead("vlhb/party/womanZone_queryRecentSpecialWomanApply.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const LoungeBook& lounge) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        auto filing = lounge.recentFiling(request.userNo);
        return Answer::json(filing ? Json{{"specialWomanApply", *filing}} : Json::object());
    }, book);
    route("womanZone_deleteRoomApplyInfoById.action", PhotoGroupRole::deletes(kBedDraftsKind), [book](const Request& request) {
        if (std::string why = book->remove(request.userNo, request.intParam("roomApplyInfoId", -1)); !why.empty())
            return Answer::refusal(why);
        return Answer::json(Json{{"success", true}});
    });
    sandbox.handleRead("vlhb/party/womanZone_queryAvailableRoomByAreaType.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const LoungeBook& lounge) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"specialWomanRoomList", lounge.freeRooms(request.param("areaType"))}});
    }, book);
    sandbox.handleRead("vlhb/party/womanZone_queryAvailabelBedByRoomId.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const LoungeBook& lounge) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"specialWomanBedList", lounge.bedsOfRoom(request.intParam("roomId", -1))}});
    }, book);
    route("womanZone_saveBedApply.action", PhotoGroupRole::names(kBedDraftsKind, "applyFile"), [server, book](const Request& request) {
        Json body = request.json();
        const Json* apply = body.is_object() ? jsonFind(body, "apply") : nullptr;
        if (!apply || !apply->is_object()) return Answer::refusal("缺少申請記錄！");
        // A body naming an application is an edit of that one (the book finds it or refuses).
        const PhotoGroupBackers::Backer self{kBedDraftsKind, jsonText(*apply, kLoungeApplications.idField)};
        auto claim = claimPhotoGroup(*server, request.userNo, *apply, "applyFile", self);
        if (claim.refused) return *claim.refused;
        const auto built = StoredRecordBuilder::build(*apply, bedApplicationColumns());
        if (!built) return Answer::refusal(*built.refused);
        auto [saved, why] =
            book->save(request.userNo, built.record, ownPhotoGroup(*server, request.userNo, jsonText(*apply, "applyFile")));
        if (!why.empty()) return Answer::refusal(why);
        return Answer::json(Json{{"apply", saved}});
    });
}

}  // namespace hv::sandbox
