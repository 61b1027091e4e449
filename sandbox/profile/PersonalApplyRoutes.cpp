#include "sandbox/profile/PersonalApplyRoutes.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "sandbox/BookMutex.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNotOwnApplication = "無權操作此申請單！";
constexpr const char* kMobilePending = "已有手機號碼變更申請在處理中！";
constexpr const char* kPhotosNeeded = "請上傳身份證和廠牌照片（至少2張）";
constexpr const char* kTooManyFilings = "今日提交次數已達上限，請明日再試！";
// Photos of the ID card and the factory badge.
constexpr std::size_t kNoLoginPhotos = 2;
// Filings without a login an employee may receive in a day from one network: nobody
// proved to be her, and strangers elsewhere spend their own network's three, not hers.
// One network files a few a day over all employees.
constexpr PeerAllowance kNoLoginFilingsForOne{3, 3, 24 * 3600};
constexpr PeerAllowance kNoLoginFilingsOfANetwork{5, 10, 24 * 3600};
constexpr const char* kNetworkFiledEnough = "此網絡今日已提交10份申請，請明日再試！";

// The state a submit of each kind sets: its papers to be verified, or confirmed at once.
constexpr const char* kVerifiedSubmitCode = "V";
constexpr const char* kConfirmedSubmitCode = "1";
std::optional<std::string> personalSubmitCodeOf(const std::string& kind) {
    if (kind == "A" || kind == "D") return kVerifiedSubmitCode;
    if (kind == "B" || kind == "C" || kind == "E") return kConfirmedSubmitCode;
    return std::nullopt;
}
bool isOpenPersonalCode(const std::string& code) { return code == "0" || code == "X"; }

// Her data changes held open (open, rejected, or submitted and waiting: confirmed "1" or
// to be verified "V"): past this many a new one waits until HR closes one or she deletes one.
bool isHeldPersonalCode(const std::string& code) { return isOpenPersonalCode(code) || code == "1" || code == "V"; }
constexpr const char* kPersonalDraftsKind = "personal data drafts";
constexpr std::size_t kMostPersonalDrafts = 20;
constexpr const char* kTooManyPersonalDrafts = "未結案的資料變更申請已達20筆，請待結案或刪除草稿後再新增！";
// A mobile-number application on its way (confirmed, in work or awaiting its papers):
// an employee has at most one. An open one ("0") does not count, as on the app's menu.
bool isPendingMobileCode(const std::string& code) { return code == "1" || code == "3" || code == "V"; }

// The columns each kind changes: the column code, its name, and HR's key for it.
struct Column {
    const char* code;
    const char* name;
    const char* hrKey;
};
const std::vector<Column>* columnsOf(const std::string& kind) {
    static const std::map<std::string, std::vector<Column>> kinds = {
        {"A",
         {{"ID_CARD_ADDRESS", "身份證地址", "idCardAddress"},
          {"EMP_NAME", "姓名", "empName"},
          {"NATION", "民族", "nation"},
          {"ID_NUMBER", "身份證號", "idNumber"},
          {"ID_CARD_ENDDATE", "身份證結束日期", "idCardEnddate"},
          {"REGISTRATION_TYPE", "戶口類型", "registrationType"}}},
        {"B",
         {{"EMERGENCY_PERSON_NAM", "緊急聯繫人姓名", "emergencyPersonName"},
          {"EMERGENCY_PERSON_TEL", "緊急聯繫人電話", "EMERGENCY_PERSON_TEL"},
          {"QQ_NO", "QQ號", "qqNo"},
          {"WE_CHAT_NO", "微信號", "weChatNo"}}},
        {"C",
         {{"IS_MARRIED", "婚否", "isMarried"},
          {"PARTNER_NAME", "配偶姓名", "partnerName"},
          {"PARTNER_ID_NUMBER", "配偶身份證號", "partnerIdNumber"},
          {"PARTNER_EMP_NO", "配偶集團工號", "partnerEmpNo"}}},
        {"D",
         {{"DEGRESS", "學歷", "degress"},
          {"COLLEGE", "學校名稱", "college"},
          {"PROFESSION", "專業", "profession"},
          {"GRADUATE_DATE", "畢業日期", "graduateDate"}}},
        {"E", {{"MOBILE_PHONE", "手機號", "mobilePhone"}}},
    };
    auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

// None of a person's fields is long: an application beyond that is refused before
// anything of it is read further (its rows are bounded by its kind's fields, each once).
constexpr std::size_t kLongestChangeText = 500, kMostApplicationBytes = 64 * 1024;

// What an application of a kind keeps of its change entries: each names one of the
// kind's columns and its new value (the forms send some as numbers); the column's name
// and the value HR holds now as the previous one are the books', whatever was sent.
RecordColumns personalChangeColumns(const EmployeeBook& employees, const std::string& empNo,
                                    const std::vector<Column>& columns) {
    std::vector<std::string> codes;
    for (const Column& column : columns) codes.push_back(column.code);
    RecordColumns entry("申請內容有誤！");
    entry.text("changedFieldNo").needed().oneOf(std::move(codes));
    entry.text("currentValue").upTo(kLongestChangeText).orNumber();
    entry.checkedBy([&employees, empNo, &columns](const Json& change) -> std::optional<Json> {
        const std::string code = jsonText(change, "changedFieldNo");
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return code == c.code; });
        return Json{{"changedFieldNo", code},
                    {"changedFieldName", column->name},
                    {"currentValue", jsonText(change, "currentValue")},
                    {"previousValue", employees.text(empNo, column->hrKey)}};
    });
    RecordColumns application("申請內容有誤！");
    // Each column at most once: a longer list repeats one.
    application.list("changeFields", std::move(entry)).needed().upTo(columns.size());
    return application;
}

// The change entries as the server keeps them, each a column of the kind, once; nothing
// when the application has none or names another column.
std::optional<Json> checkedChanges(const EmployeeBook& employees, const std::string& empNo, const std::string& kind,
                                   const Json& apply) {
    const std::vector<Column>* columns = columnsOf(kind);
    if (!columns) return std::nullopt;
    const auto built = StoredRecordBuilder::build(apply, personalChangeColumns(employees, empNo, *columns));
    if (!built) return std::nullopt;
    const Json& changes = built.record["changeFields"];
    std::set<std::string> seen;
    for (const Json& change : changes)
        if (!seen.insert(jsonText(change, "changedFieldNo")).second) return std::nullopt;
    if (changes.empty()) return std::nullopt;
    return changes;
}

// How a column's new value is checked, as its form checks it before a save: a typed
// value against its pattern (or length), a picked one against its choices, a day as a
// day. Mobile numbers have their own road.
struct ValueRule {
    enum class Kind { Pattern, Length, Day, TableCode, Choice };
    Kind kind;
    const char* detail;   // the pattern; "TABLE.COLUMN"; the choices, comma-separated
    const char* message;  // the form's message for a value it refuses
    const char* caption = nullptr;  // the row's caption when the empty-field message names it otherwise
    // A day's bounds, in months from today, as its form's date picker offers them.
    int earliestMonths = 0, latestMonths = 0;
};
const ValueRule* valueRuleOf(const std::string& code) {
    using K = ValueRule::Kind;
    static const char* kIdNumber = "^([0-9]{15}$)|^([0-9]{17}([0-9]|X)$)";
    static const char* kIdMessage = "身份證號只能是數字或最後一位為X或x，請重新填寫";
    static const std::map<std::string, ValueRule> rules = {
        {"EMP_NAME", {K::Pattern, "^([一-龥]{2,50})$", "姓名只能是漢字或字母，請重新填寫"}},
        {"ID_NUMBER", {K::Pattern, kIdNumber, kIdMessage}},
        {"ID_CARD_ADDRESS", {K::Length, "", "由2～50個字組成,且不能與原來值相同"}},
        {"ID_CARD_ENDDATE", {K::Day, "", "身份證結束日期有誤！", nullptr, -1, 50 * 12}},
        {"NATION", {K::TableCode, "HR_PERSON_CHANGE_FIELD.NATION", "民族有誤！"}},
        {"REGISTRATION_TYPE", {K::TableCode, "PD_EMPLOYEE.REGISTRATION_TYPE", "戶口類型有誤！"}},
        {"EMERGENCY_PERSON_NAM", {K::Pattern, "^([一-龥]{2,50})$", "聯繫人姓名只能是漢字或字母，請重新填寫"}},
        {"EMERGENCY_PERSON_TEL",
         {K::Pattern, "^(0?1[3584]\\d{9})$|^((0(10|2[1-3]|[3-9]\\d{2}))-?[1-9]\\d{6,7})$",
          "聯繫人電話只能是固話或手機號碼，請重新填寫", "緊急聯繫電話"}},
        {"QQ_NO", {K::Pattern, "^[1-9][0-9]{4,9}$", "QQ號只能是數字，請重新填寫", "QQ號碼"}},
        {"WE_CHAT_NO", {K::Pattern, "^[a-zA-Z0-9_]{5,20}$", "微信號只能是數字、字母、下劃線，請重新填寫", "微信號碼"}},
        {"IS_MARRIED", {K::Choice, "1,0", "婚否有誤！"}},
        {"PARTNER_NAME", {K::Pattern, "^([一-龥]{2,50}|[a-zA-Z]{3,50})$", "配偶姓名只能是漢字或字母，請重新填寫"}},
        {"PARTNER_ID_NUMBER", {K::Pattern, kIdNumber, kIdMessage}},
        {"PARTNER_EMP_NO", {K::Pattern, "^[A-Z0-9][0-9]{5,7}$", "工號可為數字、字母，請重新填寫"}},
        {"DEGRESS", {K::TableCode, "HR_PERSON_CHANGE_FIELD.DEGRESS", "學歷有誤！"}},
        {"COLLEGE", {K::Pattern, "^[一-龥]{2,50}$", "學校名稱必須為漢字，請重新填寫"}},
        {"PROFESSION", {K::Pattern, "^[一-龥]{2,50}$", "專業名稱必須為漢字，請重新填寫"}},
        {"GRADUATE_DATE", {K::Day, "", "畢業日期有誤！", nullptr, -100 * 12, 8 * 12}},
    };
    auto it = rules.find(code);
    return it == rules.end() ? nullptr : &it->second;
}

// A day as the forms send one: the server's stamp or "yyyy-MM-dd".
std::optional<std::string> dayOfValue(const std::string& value) {
    if (!CampusClock::read(value) && !CampusClock::read(value, "yyyy-MM-dd")) return std::nullopt;
    return value.substr(0, 10);
}

bool valueFits(const Sandbox& sandbox, const std::string& empNo, const ValueRule& rule, const std::string& value) {
    using K = ValueRule::Kind;
    switch (rule.kind) {
    case K::Pattern: return Regex(rule.detail, Regex::CaseInsensitive).matches(value);
    case K::Length: {
        const std::size_t length = Text::utf16Length(value);
        return length >= 2 && length <= 50;
    }
    case K::Day: {
        // The picker's bounds count from the phone's today, which may be a day either side
        // of the campus's: a day more each way.
        const auto day = dayOfValue(value);
        const Calendar campus{TimeZone(CampusClock::kZone)};
        const Date now = sandbox.clock().now();
        auto bound = [&](int months, int days) {
            return CampusClock::text(campus.addingDays(campus.addingMonths(now, months), days), "yyyy-MM-dd");
        };
        return day && bound(rule.earliestMonths, -1) <= *day && *day <= bound(rule.latestMonths, 1);
    }
    case K::TableCode: {
        const std::string detail = rule.detail;
        const auto dot = detail.find('.');
        return isTableCode(sandbox, empNo, detail.substr(0, dot), detail.substr(dot + 1), value);
    }
    case K::Choice: {
        const std::string choices = std::string(",") + rule.detail + ",";
        return value.find(',') == std::string::npos && choices.find("," + value + ",") != std::string::npos;
    }
    }
    return false;
}

std::string upperCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Why the form would not have sent these entries (already the kind's columns, each
// once); empty when it would. A value must be given, fit its column, and differ from
// what HR holds; a spouse is neither the applicant's own name nor number.
std::string entriesRefusal(const Sandbox& sandbox, const EmployeeBook& employees, const std::string& empNo,
                           const Json& changes) {
    for (const Json& change : changes) {
        const std::string code = jsonText(change, "changedFieldNo");
        const ValueRule* rule = valueRuleOf(code);
        if (!rule) continue;
        const std::string value = Text::trim(jsonText(change, "currentValue"));
        const std::string name = jsonText(change, "changedFieldName");
        if (value.empty()) return (rule->caption ? rule->caption : name) + "處於編輯狀態不能為空";
        if (!valueFits(sandbox, empNo, *rule, value)) return rule->message;
        if (code == "PARTNER_NAME" && value == employees.text(empNo, "empName")) return rule->message;
        if (code == "PARTNER_EMP_NO" && upperCased(value) == upperCased(empNo)) return rule->message;
        const std::string held = jsonText(change, "previousValue");
        const bool same = rule->kind == ValueRule::Kind::Day ? dayOfValue(held) == dayOfValue(value) : held == value;
        if (same) return "修改值與原來值相同";
    }
    return {};
}

// The kinds whose papers are checked behind their photos: they need photos stored.
bool needsProof(const std::string& kind) { return kind == "A" || kind == "C" || kind == "D"; }
constexpr const char* kProofNeeded = "請上傳所需附件";

bool changesMobile(const Json& changes) {
    return std::any_of(changes.begin(), changes.end(),
                       [](const Json& change) { return jsonText(change, "changedFieldNo") == "MOBILE_PHONE"; });
}

bool isMobileNumber(const std::string& number) {
    static const std::regex pattern("0?1[3584][0-9]{9}");
    return std::regex_match(number, pattern);
}
// The number a list of change entries changes the mobile number to.
std::string newMobileOf(const Json& changes) {
    for (const auto& change : changes)
        if (jsonText(change, "changedFieldNo") == "MOBILE_PHONE") return jsonText(change, "currentValue");
    return {};
}

long long personalIdOf(const Json& record, const char* key) {
    const Json* v = jsonFind(record, key);
    return v && v->is_number_integer() ? v->get<long long>() : -1;
}

// Every employee's applications for one run, newest first. Safe from the server's threads.
class PersonalApplyBook {
public:
    PersonalApplyBook(Json seed, std::shared_ptr<const CampusClock> clock, const EmployeeLedger& ledger)
        : seed_(std::move(seed)), clock_(std::move(clock)), ledger_(ledger) {}

    // Her applications held open.
    std::size_t drafts(const std::string& empNo) {
        std::lock_guard lock(mutex_);
        const Json& list = listOf(empNo);
        return std::count_if(list.begin(), list.end(), [](const Json& stored) {
            return isHeldPersonalCode(jsonText(stored, "personalInfoApplStatus"));
        });
    }

    // Her applications that name a photo group, closed ones too: their ids and groups.
    void visitGroups(const std::string& empNo, const PhotoGroupBackers::Visit& visit) const {
        std::lock_guard lock(mutex_);
        for (const Json& stored : storedOrSeeded(empNo))
            if (!jsonText(stored, "affixGroupNo").empty())
                visit(jsonText(stored, "personalInfoApplyBId"), jsonText(stored, "affixGroupNo"));
    }

    Json all(const std::string& empNo) const {
        std::lock_guard lock(mutex_);
        return storedOrSeeded(empNo);
    }

    // The kind of the asker's stored application, empty when there is none of that id.
    std::string kindOf(const std::string& empNo, long long bId) {
        std::lock_guard lock(mutex_);
        for (const auto& stored : listOf(empNo))
            if (personalIdOf(stored, "personalInfoApplyBId") == bId) return jsonText(stored, "applyType");
        return {};
    }

    // Saves an application whose kind and entries the route has checked. `proof`, when
    // given, is asked last, once nothing else refuses the save, in the step that writes
    // it: what it spends (a code, photos it files) is spent only by a save that is kept.
    using Proof = std::function<std::optional<Answer>()>;
    Answer save(const EmployeeBook& employees, const std::string& empNo, const Json& apply, const Proof& proof = {}) {
        std::lock_guard lock(mutex_);
        return saveLocked(employees, empNo, apply, proof);
    }

    Answer saveLocked(const EmployeeBook& employees, const std::string& empNo, const Json& apply, const Proof& proof) {
        const std::string kind = jsonText(apply, "applyType");
        const Json* changes = jsonFind(apply, "changeFields");
        if (!personalSubmitCodeOf(kind) || !changes || !changes->is_array() || changes->empty())
            return Answer::refusal("申請內容有誤！");
        Json& list = listOf(empNo);
        if (kind == "E" && pendingMobileIn(list)) return Answer::refusal(kMobilePending);
        const long long bId = personalIdOf(apply, "personalInfoApplyBId");
        if (bId >= 0) {
            for (auto& stored : list) {
                if (personalIdOf(stored, "personalInfoApplyBId") != bId) continue;
                if (jsonText(stored, "creater") != empNo || !isOpenPersonalCode(jsonText(stored, "personalInfoApplStatus")))
                    return Answer::refusal(kNotOwnApplication);
                if (auto refused = proof ? proof() : std::nullopt) return *refused;
                stored["changeFields"] = numbered(*changes, bId);
                stored["affixGroupNo"] = jsonText(apply, "affixGroupNo");
                stored["personalInfoApplStatus"] = "0";
                return Answer::json(Json{{"personApplyB", stored}});
            }
            return Answer::refusal(kNotOwnApplication);
        }
        const auto open = std::count_if(list.begin(), list.end(), [](const Json& stored) {
            return isHeldPersonalCode(jsonText(stored, "personalInfoApplStatus"));
        });
        if (auto full = ledger_.refusalPast(kPersonalDraftsKind, open)) return Answer::refusal(*full);
        if (auto refused = proof ? proof() : std::nullopt) return *refused;
        const long long n = ++next_;
        // Built from the record's columns: of what the client sent, only the kind, the
        // checked entries and the photo group. The asker files it for themself, in the
        // department HR has them in, whatever the body says.
        Json stored = Json::object();
        stored["personalInfoApplyBId"] = 61000 + n;
        stored["personalInfoApplyHId"] = 62000 + n;
        stored["empNo"] = empNo;
        stored["empName"] = employees.text(empNo, "empName");
        stored["mobilePhone"] = employees.text(empNo, "mobilePhone");
        stored["weChatNo"] = employees.text(empNo, "weChatNo");
        stored["affixGroupNo"] = jsonText(apply, "affixGroupNo");
        stored["changeFields"] = numbered(*changes, 61000 + n);
        stored["applyDate"] = clock_->text();
        stored["creater"] = empNo;
        stored["createrName"] = employees.text(empNo, "empName");
        stored["personalInfoFormNo"] = "PI" + std::to_string(clock_->today().year) + std::to_string(8000 + n);
        stored["personalInfoApplStatus"] = "0";
        stored["applyType"] = kind;
        stored["applyDeptNo"] = employees.text(empNo, "deptNo");
        list.insert(list.begin(), stored);
        return Answer::json(Json{{"personApplyB", stored}});
    }

    // A filing without a login: a new mobile-number application of an existing employee
    // with a no-login group of photos, which `fileGroup` freezes for it (a group serves
    // one filing), remembered so that only it may then be sent on without a login.
    // Nobody proved to be the employee, so it only ever adds: an id in the body names
    // nothing, and it stays open ("0") in her list: it blocks none of her own filings, and
    // once logged in she may withdraw it; and she receives a few a day at most.
    Answer fileWithoutLogin(const EmployeeBook& employees, const std::string& empNo, const Json& sent,
                            const FileNoLoginGroup& fileGroup, PeerSpending& spending, const std::string& peer) {
        auto changes = checkedChanges(employees, empNo, "E", sent);
        if (jsonText(sent, "applyType") != "E" || !changes || !isMobileNumber(newMobileOf(*changes)))
            return Answer::refusal("申請內容有誤！");
        const std::string group = jsonText(sent, "affixGroupNo");
        const Json apply{{"applyType", "E"}, {"changeFields", *changes}, {"affixGroupNo", group}};
        std::lock_guard lock(mutex_);
        // Counted by the campus day, for her and for the network over all employees.
        const std::string today = clock_->text("yyyy-MM-dd");
        const std::string forHer = "no-login filings " + today + " for " + empNo, ofAll = "no-login filings " + today;
        const std::time_t now = clock_->seconds();
        const std::initializer_list<PeerCharge> filing{{forHer, kNoLoginFilingsForOne}, {ofAll, kNoLoginFilingsOfANetwork}};
        if (const PeerVerdict verdict = spending.take(peer, now, filing); !verdict)
            return Answer::refusal(verdict.charge == 0 ? kTooManyFilings : kNetworkFiledEnough);
        // A filing refused for what it holds costs nothing of the day's.
        auto refused = [&](Answer answer) {
            spending.giveBack(peer, now, filing);
            return answer;
        };
        if (pendingMobileIn(listOf(empNo))) return refused(Answer::refusal(kMobilePending));
        // Its photos are filed with it, in the step that stores it, once nothing else
        // refuses it: a refused filing leaves them free for the next try.
        Answer saved = saveLocked(employees, empNo, apply, [&]() -> std::optional<Answer> {
            if (fileGroup && fileGroup(group, kNoLoginPhotos)) return std::nullopt;
            return Answer::refusal(kPhotosNeeded);
        });
        if (saved.status != 200) return refused(std::move(saved));
        const Json stored = parseJson(saved.body).value_or(Json())["personApplyB"];
        withoutLogin_[personalIdOf(stored, "personalInfoApplyHId")] = empNo;
        return Answer::json(Json{{"personApplyB",
                                  {{"personalInfoApplyHId", stored["personalInfoApplyHId"]}, {"empNo", empNo}}}});
    }
    // Sends a filing made without a login on, once: its papers wait at the service
    // centre, and it stays open to the employee (the answer names the state in force).
    Answer submitWithoutLogin(long long hId, const std::string& status) {
        std::lock_guard lock(mutex_);
        auto it = withoutLogin_.find(hId);
        if (it == withoutLogin_.end() || status != "V") return Answer::refusal(kNotOwnApplication);
        const std::string empNo = it->second;
        withoutLogin_.erase(it);
        for (auto& stored : listOf(empNo)) {
            if (personalIdOf(stored, "personalInfoApplyHId") != hId) continue;
            return Answer::json(Json{{"status", jsonText(stored, "personalInfoApplStatus")},
                                     {"msg", "請到一站式服務中心驗證附件的原件"}});
        }
        return Answer::refusal(kNotOwnApplication);
    }

    bool hasPendingMobile(const std::string& empNo) {
        std::lock_guard lock(mutex_);
        return pendingMobileIn(listOf(empNo));
    }

    // Sends the application on (its kind's submit code) or back to open, a mobile change
    // only while no other is on its way. A kind whose papers are verified goes on only with
    // its photos, checked and frozen in one step under the store's lock as the last check
    // of the step that writes it, so that no delete lands between the check and the freeze.
    Answer setState(const std::string& empNo, long long hId, const std::string& status) {
        std::lock_guard lock(mutex_);
        for (auto& stored : listOf(empNo)) {
            if (personalIdOf(stored, "personalInfoApplyHId") != hId) continue;
            const std::string current = jsonText(stored, "personalInfoApplStatus");
            const auto submit = personalSubmitCodeOf(jsonText(stored, "applyType"));
            if (jsonText(stored, "creater") != empNo) return Answer::refusal(kNotOwnApplication);
            if (status != current) {
                if (!isOpenPersonalCode(current) || (status != "0" && status != submit))
                    return Answer::refusal("申請單當前狀態不能進行此操作！");
                // One mobile change on its way, as the save keeps it: of two drafts sent
                // on, the second finds the first pending (this one, open, is not).
                if (status != "0" && jsonText(stored, "applyType") == "E" && pendingMobileIn(listOf(empNo)))
                    return Answer::refusal(kMobilePending);
                if (status != "0" && needsProof(jsonText(stored, "applyType")) &&
                    !(backers_ && backers_->freezeWithPhotos(empNo, jsonText(stored, "affixGroupNo"))))
                    return Answer::refusal(kProofNeeded);
                stored["personalInfoApplStatus"] = status;
                followState(empNo, stored);
            }
            std::string msg = status == "V" ? "提交成功，請攜帶相關證件原件及複印件到一站式服務中心驗證" : "";
            return Answer::json(Json{{"status", status}, {"msg", msg}});
        }
        return Answer::refusal(kNotOwnApplication);
    }

    // Deletes the employee's own open or rejected application, and the photo group it
    // names with it: her own, or the no-login group of a filing she withdraws.
    Answer remove(const std::string& empNo, long long bId, const ReleaseNoLoginGroup& releaseGroup) {
        std::optional<PhotoGroupBackers::Deletion> deletion;
        if (backers_) deletion.emplace(backers_->deletion());
        std::lock_guard lock(mutex_);
        Json& list = listOf(empNo);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (personalIdOf(*it, "personalInfoApplyBId") != bId) continue;
            if (jsonText(*it, "creater") != empNo || !isOpenPersonalCode(jsonText(*it, "personalInfoApplStatus")))
                return Answer::refusal(kNotOwnApplication);
            const std::string group = jsonText(*it, "affixGroupNo");
            list.erase(it);
            if (deletion) deletion->release(empNo, group);
            if (releaseGroup) releaseGroup(group);
            return Answer::json(Json{{"success", true}});
        }
        return Answer::refusal(kNotOwnApplication);
    }

    // From now on an application's photo group is frozen in the step that sends it on,
    // and opened in the one that brings it back to her; the seeded ones sent on or closed
    // are frozen at once.
    void freezeWith(const PhotoGroupBackers& backers) {
        std::lock_guard lock(mutex_);
        backers_ = &backers;
        for (auto who = seed_.begin(); who != seed_.end(); ++who)
            for (const Json& stored : storedOrSeeded(who.key())) followState(who.key(), stored);
    }

private:
    // Under `mutex_`: her application's group editable while it is open or rejected only.
    void followState(const std::string& empNo, const Json& stored) const {
        if (backers_)
            backers_->freeze(empNo, jsonText(stored, "affixGroupNo"),
                             !isOpenPersonalCode(jsonText(stored, "personalInfoApplStatus")));
    }
    static bool pendingMobileIn(const Json& list) {
        for (const auto& stored : list)
            if (jsonText(stored, "applyType") == "E" && isPendingMobileCode(jsonText(stored, "personalInfoApplStatus")))
                return true;
        return false;
    }
    // An employee's list as read: kept for no one who only asks.
    Json storedOrSeeded(const std::string& empNo) const {
        if (auto it = byEmployee_.find(empNo); it != byEmployee_.end()) return it->second;
        const Json* seeded = jsonFind(seed_, empNo);
        return seeded && seeded->is_array() ? *seeded : Json::array();
    }
    Json& listOf(const std::string& empNo) {
        if (auto it = byEmployee_.find(empNo); it != byEmployee_.end()) return it->second;
        return byEmployee_[empNo] = storedOrSeeded(empNo);
    }
    // The entries as stored: each with its own id and its application's.
    Json numbered(const Json& changes, long long bId) {
        Json out = Json::array();
        for (const auto& change : changes) {
            if (!change.is_object()) continue;
            Json entry = change;
            entry["personChangeFieldId"] = 63000 + ++next_;
            entry["personalInfoApplyBId"] = bId;
            out.push_back(entry);
        }
        return out;
    }

    Json seed_;
    std::shared_ptr<const CampusClock> clock_;
    const EmployeeLedger& ledger_;
    mutable BookMutex mutex_;
    std::map<std::string, Json> byEmployee_;
    std::map<long long, std::string> withoutLogin_;  // header id -> employee, until sent on
    const PhotoGroupBackers* backers_ = nullptr;
    long long next_ = 0;
};

// An employee by number as others may see them: number, name and one more key; no
// "emp" at all for a number that is no employee's.
Answer employeeNamed(const EmployeeBook& employees, const std::string& empNo, const char* extraKey) {
    const Json* found = employees.find(empNo);
    if (!found) return Answer::json(Json::object());
    return Answer::json(
        Json{{"emp", {{"empNo", empNo}, {"empName", jsonText(*found, "empName")}, {extraKey, jsonText(*found, extraKey)}}}});
}

Json readPersonalApplySeed(const std::filesystem::path& file) {
    auto json = readJsonFile(file);
    return json && json->is_object() ? *json : Json::object();
}

bool personalApplyTooLarge(const Json& apply, std::size_t bodyBytes) {
    if (bodyBytes > kMostApplicationBytes) return true;
    const Json* changes = jsonFind(apply, "changeFields");
    if (!changes || !changes->is_array()) return false;
    for (const Json& row : *changes)
        if (row.is_object())
            for (const auto& [key, value] : row.items())
                if (value.is_string() && Text::utf16Length(value.get<std::string>()) > kLongestChangeText) return true;
    return false;
}

}  // namespace

void addPersonalApplyRoutes(Sandbox& sandbox, std::shared_ptr<const EmployeeBook> employees,
                            const std::filesystem::path& applications, NoLoginGroups noLoginGroups) {
    auto book = std::make_shared<PersonalApplyBook>(readPersonalApplySeed(applications), sandbox.sharedClock(),
                                                    sandbox.ledger());
    sandbox.ledger().declare(kPersonalDraftsKind, kMostPersonalDrafts, kTooManyPersonalDrafts,
                             [weak = std::weak_ptr<PersonalApplyBook>(book)](const std::string& userNo) {
                                 auto personal = weak.lock();
                                 return personal ? personal->drafts(userNo) : 0;
                             },
                             {"vlhb/hr/personalApply_savePersonalApplys.action",
                              {"vlhb/hr/personalApply_updateInfoEditApplyState.action", kVerifiedSubmitCode},
                              {"vlhb/hr/personalApply_updateInfoEditApplyState.action", kConfirmedSubmitCode}});
    sandbox.photoGroupBackers().declare(kPersonalDraftsKind, [weak = std::weak_ptr<PersonalApplyBook>(book)](
                                                                 const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        if (auto personal = weak.lock()) personal->visitGroups(userNo, visit);
    });
    book->freezeWith(sandbox.photoGroupBackers());
    Sandbox* server = &sandbox;
    // The asking employee's own record.
    sandbox.handleRead("vlhb/hr/personalApply_queryPersonalInfo.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const EmployeeBook& employees) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        const Json* emp = employees.find(request.userNo);
        return Answer::json(Json{{"emp", emp ? *emp : Json{{"empNo", request.userNo}}}});
    }, employees);
    // Any employee by number (a signer, a spouse): the name and the mail address only,
    // and no "emp" at all for a number that is no employee's.
    // A spouse's ID number goes only to the member both HR records name as each other's spouse.
    sandbox.handleRead("vlhb/hr/personalApply_queryPersonalInfoByEmpNo.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const EmployeeBook& employees) {
        const std::string empNo = request.param("empNo");
        Answer answer = employeeNamed(employees, empNo, "mailAddress");
        const bool spouses = !request.userNo.empty() && employees.text(empNo, "partnerEmpNo") == request.userNo &&
                             employees.text(request.userNo, "partnerEmpNo") == empNo;
        if (!spouses) return answer;
        Json emp{{"empNo", empNo}, {"empName", employees.text(empNo, "empName")},
                 {"mailAddress", employees.text(empNo, "mailAddress")}, {"idNumber", employees.text(empNo, "idNumber")}};
        return Answer::json(Json{{"emp", emp}});
    }, employees);
    // Without a login: who the typed number is (number, name and department, nothing
    // more), and one pending mobile-number filing for an existing employee.
    sandbox.handleRead("vlhb/hr_nau/queryPersonalInfo.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const EmployeeBook& employees) {
        return employeeNamed(employees, request.param("empNo"), "deptNo");
    }, employees);
    // Nothing proves the filer here but the photos for the service centre to check.
    sandbox.handle("vlhb/hr_nau/savePhoneWhenNoLogin.action", Sandbox::Writes, [book, employees, server, fileGroup = noLoginGroups.file](
                                                                  const Request& request) {
        Json body = request.json();
        const Json* apply = body.is_object() ? jsonFind(body, "personApplyB") : nullptr;
        const std::string empNo = request.param("empNo");
        if (!apply || !apply->is_object()) return Answer::refusal("申請內容有誤！");
        if (!employees->find(empNo)) return Answer::refusal("查無此工號！");
        return book->fileWithoutLogin(*employees, empNo, *apply, fileGroup, server->peerSpending(), request.peer);
    });
    sandbox.handle("vlhb/hr_nau/updateInfoEditApplyStateWhenNoLogin.action", Sandbox::Writes, [book](const Request& request) {
        return book->submitWithoutLogin(request.intParam("personalInfoApplyHId", -1), request.param("status"));
    });
    sandbox.handleRead("vlhb/hr/personalApply_queryPersonalApplys.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const PersonalApplyBook& personal) {
        return Answer::json(Json{{"personApplyBs", personal.all(request.userNo)}});
    }, book);
    // The code for a mobile-number change goes to the current or the new number. The
    // code itself is shown on the person's screen (the sandbox's text message) and only
    // checked here, when the application is saved: its digest is not handed out.
    sandbox.handle("vlhb/hr/personalApply_sendSmsCode.action", Sandbox::Writes, [server](const Request& request) {
        if (!server->accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        const std::string number = request.param("telephone");
        if (!isMobileNumber(number)) return Answer::refusal("請輸入正確的手機號");
        const std::string code = SmsCodes::newCode();
        const auto issued = server->smsCodes().issue(request.userNo, request.peer, number, code, hv::Clock::current()->now(),
                                                     SmsCodes::Target::TypedNumber);
        if (const char* refusal = SmsCodes::refusalText(issued))
            return Answer::error(552, refusal);
        hv::Log::notice("text message to " + number + ": code " + code);
        return Answer::json(Json{{"sendValidType", 0}, {"validMail", ""}});
    });
    sandbox.handle("vlhb/hr/personalApply_savePersonalApplys.action", PhotoGroupRole::names(kPersonalDraftsKind, "affixGroupNo"), [book, employees, server](const Request& request) {
        Json body = request.json();
        const Json* sent = body.is_object() ? jsonFind(body, "personApplyB") : nullptr;
        if (!sent || !sent->is_object()) return Answer::refusal("申請內容有誤！");
        if (personalApplyTooLarge(*sent, request.body.size())) return Answer::refusal("申請內容過多！");
        Json apply = *sent;
        // A saved application keeps the kind it was filed as.
        const long long bId = personalIdOf(apply, "personalInfoApplyBId");
        const std::string kind = bId >= 0 ? book->kindOf(request.userNo, bId) : jsonText(apply, "applyType");
        if (bId >= 0 && kind.empty()) return Answer::refusal(kNotOwnApplication);
        auto changes = checkedChanges(*employees, request.userNo, kind, apply);
        if (!changes) return Answer::refusal("申請內容有誤！");
        apply["applyType"] = kind;
        apply["changeFields"] = *changes;
        const PhotoGroupBackers::Backer self{kPersonalDraftsKind, bId >= 0 ? std::to_string(bId) : std::string()};
        auto claim = claimPhotoGroup(*server, request.userNo, apply, "affixGroupNo", self);
        if (claim.refused) return *claim.refused;
        if (std::string why = entriesRefusal(*server, *employees, request.userNo, *changes); !why.empty())
            return Answer::refusal(why);
        if (needsProof(kind) && ownPhotoGroup(*server, request.userNo, jsonText(apply, "affixGroupNo")).empty())
            return Answer::refusal(kProofNeeded);
        // A mobile number changes only with the live code sent to the current or the new
        // number, and only to a number that could be one.
        PersonalApplyBook::Proof proof;
        if (changesMobile(*changes)) {
            const std::string to = newMobileOf(*changes);
            if (!isMobileNumber(to)) return Answer::refusal("請輸入正確的手機號");
            // Refused before the code is looked at, so the refusal does not use it up.
            if (book->hasPendingMobile(request.userNo)) return Answer::refusal(kMobilePending);
            // The code is taken by the save itself, once nothing else refuses it.
            proof = [&server, &request, &employees, to]() -> std::optional<Answer> {
                if (server->takeCode(request.userNo, request.peer, {to, employees->text(request.userNo, "mobilePhone")},
                                     request.param("smsCode")))
                    return std::nullopt;
                return Answer::refusal(server->smsCodes().isLocked(request.userNo, request.peer) ? kLockedText
                                                                                                   : "驗證碼填寫有誤！");
            };
        }
        return book->save(*employees, request.userNo, apply, proof);
    });
    // The photos may have been deleted since the save: a kind that needs them is sent on
    // only while they are there.
    sandbox.handle("vlhb/hr/personalApply_updateInfoEditApplyState.action", Sandbox::Writes, [book](const Request& request) {
        return book->setState(request.userNo, request.intParam("personalInfoApplyHId", -1), request.param("status"));
    });
    sandbox.handle("vlhb/hr/personalApply_deletePersonalApply.action", PhotoGroupRole::deletes(kPersonalDraftsKind), [book, release = noLoginGroups.release](
                                                                              const Request& request) {
        return book->remove(request.userNo, request.intParam("personalInfoApplyBId", -1), release);
    });
}

}  // namespace hv::sandbox
