#include "sandbox/forms/CardExceptBook.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

// Applications a month takes of each exception type.
constexpr long long kStartLimit = 2, kEndLimit = 3;
// How far the actual time may lie from the punch it stands for, both ends inside.
constexpr double kWindowSeconds = 7 * 3600;
constexpr double kDaySeconds = 86400;
constexpr std::size_t kExceptionReasonLimit = 200;
// A shift that starts later than this is a night shift: it ends the next morning.
constexpr const char* kNightShiftAfter = "15:00";

bool exceptionChangeable(const Json& record) {
    const std::string state = jsonText(record, kCardExcepts.stateField);
    return state.empty() || state == "0" || state == "X";
}

bool isStart(const Json& row) { return jsonText(row, "exceptionTypeNo") == "U"; }
// Whether the row is an application for an exception of the month ("yyyy-MM"), not HR's
// exception alone.
bool appliedIn(const Json& row, const std::string& month) {
    return !jsonText(row, "cardExceptApplyNo").empty() && jsonText(row, "exceptionDate").substr(0, 7) == month;
}
constexpr const char* kMonitorPhotosNeeded = "請上傳相關監控照片";

const char* actualKey(const Json& row) { return isStart(row) ? "actualComeTime" : "actualGoTime"; }
const char* outsideWindow(const Json& row) {
    return isStart(row) ? "所選時間不在上班前後7小時內" : "所選時間不在下班前後7小時內";
}

// What the applicant states for the exception `row`: the actual time of its own punch
// type, the reason and the photos; the door record and everything else are HR's.
RecordColumns statedColumns(const Json& row) {
    RecordColumns stated("缺少異常記錄！");
    stated.day(actualKey(row)).refusedWith(outsideWindow(row));
    stated.text("exceptionReason").orNumber().upTo(kExceptionReasonLimit).refusedWith("異常原因不能超過200字！");
    stated.text("affixGroupNo").orNumber().upTo(kLongestPhotoGroupNumber).refusedWith("附件不存在或不是您的附件！");
    return stated;
}

}  // namespace

CardExceptBook::CardExceptBook(Json seed, std::shared_ptr<ApplicationBook> applications,
                               std::shared_ptr<const EmployeeBook> employees, const Sandbox& sandbox)
    : seed_(std::move(seed)), applications_(std::move(applications)), employees_(std::move(employees)), sandbox_(sandbox) {
    // HR's exceptions carry the employee's contacts as his other forms do, so the form's
    // header shows them before and after he applies.
    for (auto& [userNo, row] : applications_->everyone(kCardExcepts)) {
        employees_->stampContacts(userNo, row);
        applications_->replace(userNo, kCardExcepts, row);
    }
}

Json CardExceptBook::shiftOf(const std::string& day) const {
    bool night = false;
    if (const Json* days = jsonFind(seed_, "nightShiftDays"); days && days->is_array())
        for (const auto& d : *days) night = night || jsonAsText(d) == day;
    if (night)
        return Json{{"workClassNo", "N1"}, {"workClassName", "夜班"}, {"workStartTimeAm", "20:00"},
                    {"workEndTimeAm", "00:00"}, {"workStartTimePm", "01:00"}, {"workEndTimePm", "05:00"}};
    return Json{{"workClassNo", "D1"}, {"workClassName", "常日班"}, {"workStartTimeAm", "08:00"},
                {"workEndTimeAm", "12:00"}, {"workStartTimePm", "13:00"}, {"workEndTimePm", "17:00"}};
}

Json CardExceptBook::doorRecord(const std::string& userNo, const std::string& day, const std::string& type) const {
    const Json* all = jsonFind(seed_, "doorRecords");
    const Json* own = all ? jsonFind(*all, userNo) : nullptr;
    const Json* found = own ? jsonFind(*own, day + " " + type) : nullptr;
    return found && found->is_object() ? *found : Json::object();
}

Json CardExceptBook::counts(const std::string& userNo, const std::string& month) const {
    std::lock_guard lock(mutex_);
    return countsLocked(userNo, month);
}

Json CardExceptBook::countsLocked(const std::string& userNo, const std::string& month) const {
    Json out{{"U", 0}, {"V", 0}};
    applications_->forEach(userNo, kCardExcepts, [&](const Json& row) {
        if (!appliedIn(row, month)) return;
        const std::string type = jsonText(row, "exceptionTypeNo");
        out[type] = jsonInt(out, type.c_str(), 0) + 1;
    });
    return out;
}

std::string CardExceptBook::timeRefusal(const Json& application, const std::string& actual) const {
    const bool start = isStart(application);
    const std::string outside = outsideWindow(application);
    const std::string day = jsonText(application, "exceptionDate").substr(0, 10);
    const Json shift = shiftOf(day);
    const std::string startTime = jsonText(shift, "workStartTimeAm");
    auto anchor = CampusClock::read(day + " " + (start ? startTime : jsonText(shift, "workEndTimePm")), "yyyy-MM-dd HH:mm");
    auto at = CampusClock::read(actual);
    if (!anchor || !at) return outside;
    if (!start && startTime > kNightShiftAfter) *anchor = anchor->dateByAddingTimeInterval(kDaySeconds);
    return std::fabs(at->timeIntervalSinceDate(*anchor)) <= kWindowSeconds ? std::string() : outside;
}

// What backs an actual time: the door log's record of the actual day, else the employee's
// own photos.
struct CardExceptBook::Backing {
    std::optional<Date> doorTime;
    std::string doorPlace;
    std::string photos;
    bool door() const { return doorTime && !doorPlace.empty(); }
};

std::string CardExceptBook::refusal(const std::string& userNo, const Json& application, const Json& stated,
                                    Backing& backing) const {
    const bool start = isStart(application);
    const std::string actual = jsonText(stated, actualKey(application));
    if (actual.empty()) return start ? "實際上班時間不能為空！" : "實際下班時間不能為空！";
    if (std::string refusal = timeRefusal(application, actual); !refusal.empty()) return refusal;
    const std::string reason = jsonText(stated, "exceptionReason");
    if (Text::trim(reason).empty()) return "異常原因不能為空！";
    if (Text::utf16Length(reason) > kExceptionReasonLimit) return "異常原因不能超過200字！";
    backing = doorBacking(userNo, application, actual);
    backing.photos = ownPhotoGroup(sandbox_, userNo, jsonText(stated, "affixGroupNo"));
    if (!backing.door() && backing.photos.empty()) return kMonitorPhotosNeeded;
    return {};
}

// The door record is the log's for the actual day, whatever the form says.
CardExceptBook::Backing CardExceptBook::doorBacking(const std::string& userNo, const Json& application,
                                                    const std::string& actual) const {
    const Json door = doorRecord(userNo, actual.substr(0, 10), jsonText(application, "exceptionTypeNo"));
    return {CampusClock::read(jsonText(door, "cardDate"), "yyyy/MM/dd HH:mm:ss"), jsonText(door, "cardPlace"), {}};
}

std::string CardExceptBook::photosNeeded(const std::string& userNo, const Json& application) const {
    return doorBacking(userNo, application, jsonText(application, actualKey(application))).door()
               ? std::string()
               : kMonitorPhotosNeeded;
}

std::string CardExceptBook::signOffRefusal(const std::string& userNo, const Json& application) const {
    Backing backing;
    return refusal(userNo, application, application, backing);
}

std::string CardExceptBook::fillIn(const std::string& userNo, Json& application, const Json& form) const {
    const auto built = StoredRecordBuilder::build(form, statedColumns(application));
    if (!built) return *built.refused;
    const Json& stated = built.record;
    Backing backing;
    if (std::string why = refusal(userNo, application, stated, backing); !why.empty()) return why;
    const char* key = actualKey(application);
    application.erase(isStart(application) ? "actualGoTime" : "actualComeTime");
    application[key] = jsonText(stated, key);
    application["exceptionReason"] = jsonText(stated, "exceptionReason");
    if (backing.door()) {
        application["entranceGuardTime"] = CampusClock::text(*backing.doorTime);
        application["entranceGuardPos"] = backing.doorPlace;
    } else {
        application.erase("entranceGuardTime");
        application.erase("entranceGuardPos");
    }
    // Her group stays named, emptied or not: the form holds it and adds to it again.
    const std::string group = keptPhotoGroup(sandbox_, userNo, jsonText(stated, "affixGroupNo"));
    if (group.empty()) application.erase("affixGroupNo");
    else application["affixGroupNo"] = group;
    return {};
}

std::pair<Json, std::string> CardExceptBook::insert(const std::string& userNo, const Json& form) {
    const long long rowId = jsonInt(form, "cardExceptApplyBId", -1);
    auto row = rowId >= 0 ? applications_->find(userNo, kCardExcepts, rowId) : std::nullopt;
    if (!row) return {Json(), "異常記錄不存在或不是您的記錄！"};
    if (!jsonText(*row, "cardExceptApplyNo").empty()) return {Json(), "此異常已申請，請勿重複申請！"};
    Json application = *row;
    if (std::string refusal = fillIn(userNo, application, form); !refusal.empty()) return {Json(), refusal};
    const std::string month = jsonText(*row, "exceptionDate").substr(0, 7);
    const std::string type = jsonText(*row, "exceptionTypeNo");
    const bool start = isStart(*row);
    // Checked as the application is written: of two saves for one exception, or two past
    // the month's limit, one only is taken.
    const auto guard = [&](const Json* stored, const ApplicationBook::Records& list) -> std::string {
        if (!jsonText(*stored, "cardExceptApplyNo").empty()) return "此異常已申請，請勿重複申請！";
        const auto applied = std::count_if(list.begin(), list.end(), [&](const Json& other) {
            return appliedIn(other, month) && jsonText(other, "exceptionTypeNo") == type;
        });
        if (applied >= (start ? kStartLimit : kEndLimit)) return start ? "上班異常每月只可以申請2次" : "下班異常每月只可以申請3次";
        return {};
    };
    std::lock_guard lock(mutex_);
    const long long n = ++next_;
    // Numbered in the year of the server's clock.
    application["cardExceptApplyNo"] = "CE" + std::to_string(sandbox_.clock().today().year) + std::to_string(9000 + n);
    application["cardExceptApplyHId"] = 88000 + n;
    application["cardExceptApplyStatus"] = "0";
    application["applyEmpNo"] = userNo;
    application["applyEmpName"] = employees_->text(userNo, "empName");
    employees_->stampContacts(userNo, application);
    application["creater"] = userNo;
    if (std::string why = applications_->replace(userNo, kCardExcepts, application, nullptr, nullptr, guard); !why.empty())
        return {Json(), why};
    return {application, {}};
}

std::string CardExceptBook::update(const std::string& userNo, const Json& form) {
    auto stored = applications_->find(userNo, kCardExcepts, jsonInt(form, "cardExceptApplyHId", -1),
                                      kCardExcepts.headField);
    if (!stored) return "申請記錄不存在或不是您的申請！";
    if (!exceptionChangeable(*stored)) return "表單已提交簽核，不能修改！";
    if (std::string refusal = fillIn(userNo, *stored, form); !refusal.empty()) return refusal;
    (*stored)["modifyUser"] = userNo;
    (*stored)[kCardExcepts.stateField] = "0";
    // The state is checked again as it is written: a sign-off started since keeps its record.
    return applications_->replace(userNo, kCardExcepts, *stored, kCardExcepts.headField, "0X");
}

}  // namespace hv::sandbox
