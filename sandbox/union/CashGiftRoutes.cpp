#include "sandbox/union/CashGiftRoutes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <initializer_list>
#include <mutex>

#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "sandbox/CampusClock.h"
#include "sandbox/IdNumber.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

using namespace std::chrono;

constexpr const char* kNotYours = "申請記錄不存在或不是您的申請！";
// Her gift applications held open (open, in sign-off, rejected): past this many a new one
// waits until one is closed or deleted.
constexpr const char* kCashGiftDraftsKind = "cash gift drafts";
constexpr std::size_t kMostCashGiftDrafts = 50;
constexpr const char* kTooManyCashGiftDrafts = "未結案的禮金申請已達50筆，請待結案或刪除草稿後再新增！";
constexpr const char* kLettersAndDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr long long kLargestFormId = 1LL << 40;

Json readGiftSeed(const std::filesystem::path& file) {
    auto json = readJsonFile(file);
    return json && json->is_object() ? *json : Json::object();
}

std::optional<year_month_day> giftDay(const std::string& text) { return Request::readDay(text, '-'); }

int yearsFrom(const year_month_day& from, const year_month_day& to) {
    int years = int(to.year()) - int(from.year());
    if (year_month_day(from.year() + std::chrono::years(years), from.month(), from.day()) > to) --years;
    return years < 0 ? 0 : years;
}

// Years between two days with two decimals, a year counted as 365 days (seniority).
double fractionalYears(const year_month_day& from, const year_month_day& to) {
    const auto days = (sys_days(to) - sys_days(from)).count();
    return days <= 0 ? 0.0 : std::round(double(days) / 365.0 * 100.0) / 100.0;
}

// The day the gift's months after its event end: the same day of the month reached, or
// that month's last day when it has none.
year_month_day deadlineDay(const year_month_day& event, int months) {
    year_month target = year_month(event.year(), event.month()) + std::chrono::months(months);
    year_month_day day{target.year(), target.month(), event.day()};
    return day.ok() ? day : year_month_day(year_month_day_last(target.year(), month_day_last(target.month())));
}

// Whether `now` (seconds since 1970) is past a gift's deadline. The deadline is the start of
// its day in GMT, as the app reads it (08:00 of that day at the campus): a member the app
// lets submit is never refused here.
bool pastDeadline(std::time_t now, const year_month_day& event, int months) {
    return now >= sys_seconds(sys_days(deadlineDay(event, months))).time_since_epoch().count();
}

constexpr const char* kGiftPhotosNeeded = "請先上傳所需照片!";

// What the form refuses to save, in its order and with its messages: a gift of one of
// the two types, the spouse named (name of 2 to 20 Han characters, a valid ID number),
// and the event: the certificate's day of a marriage, the child of a birth.
std::string giftFormRefusal(const Json& gift) {
    static const Regex name("[一-龥]{2,20}"), id("[0-9]{15}|[0-9]{17}[0-9X]", Regex::CaseInsensitive),
        certificate("[0-9A-Za-z]{9,20}");
    auto text = [&gift](const char* key) { return Text::trim(jsonText(gift, key)); };
    const std::string type = text("cashType");
    if (type.empty()) return "禮金類型不能為空";
    if (type != "1" && type != "2") return "禮金類型有誤！";
    if (text("spouseName").empty()) return "配偶姓名不能為空";
    if (text("spouseId").empty()) return "配偶身份證號不能為空";
    if (!name.matches(text("spouseName"))) return "配偶姓名只能是2～20個漢字！";
    if (!id.matches(text("spouseId"))) return "配偶身份證號有誤！";
    if (type == "1") return giftDay(text("registDate")) ? "" : "領證日期不能為空";
    if (!giftDay(text("childrenBirthDate"))) return "小孩出生日期不能為空";
    if (text("childrenName").empty()) return "小孩姓名不能為空";
    if (text("childrenBirthno").empty()) return "生育證號不能為空";
    if (!name.matches(text("childrenName"))) return "小孩姓名只能是2～20個漢字！";
    if (!certificate.matches(text("childrenBirthno"))) return "生育證號有誤！";
    return {};
}

// What a gift keeps of its body: the type, the spouse, the event, the child and the photos,
// each typed text cut of its blanks and bounded as the form's checks bound it (a spouse's
// employee number, letters or digits as the form asks, at most 20 of them); the form's
// order and its messages for empty fields are giftFormRefusal's. The photos are the member's
// own group; every other key (an amount, a state, a figure, a contact) is the server's.
RecordColumns giftColumns(const Sandbox& sandbox, const std::string& userNo) {
    RecordColumns gift("申請內容有誤！");
    gift.text("cashType").orNumber().upTo(1).trimmed().refusedWith("禮金類型有誤！");
    gift.text("spouseEmpNo").upTo(20).trimmed().onlyOf(kLettersAndDigits).refusedWith("配偶工號有誤！");
    gift.text("spouseName").upTo(20).trimmed().refusedWith("配偶姓名只能是2～20個漢字！");
    gift.text("spouseId").orNumber().upTo(18).trimmed().refusedWith("配偶身份證號有誤！");
    gift.day("registDate").refusedWith("領證日期不能為空");
    gift.text("childrenName").upTo(20).trimmed().refusedWith("小孩姓名只能是2～20個漢字！");
    gift.day("childrenBirthDate").refusedWith("小孩出生日期不能為空");
    gift.text("childrenBirthno").orNumber().upTo(20).trimmed().refusedWith("生育證號有誤！");
    gift.text("appendix")
        .orNumber()
        .upTo(40)
        .checkedBy([&sandbox, userNo](const Json& group) -> std::optional<Json> {
            std::string own = ownPhotoGroup(sandbox, userNo, group.get<std::string>());
            return own.empty() ? std::nullopt : std::optional<Json>(std::move(own));
        })
        .refusedWith(kGiftPhotosNeeded);
    gift.wholeNumber("cashgiftApplyBId").between(1, kLargestFormId).refusedWith(kNotYours);
    return gift;
}

class CashGiftBook {
public:
    CashGiftBook(Json seed, std::shared_ptr<ApplicationBook> applications, std::shared_ptr<const EmployeeBook> employees,
                 std::shared_ptr<const CampusClock> clock)
        : seed_(std::move(seed)), applications_(std::move(applications)), employees_(std::move(employees)),
          clock_(std::move(clock)) {
        const Json* gifts = jsonFind(seed_, "gifts");
        if (!gifts || !gifts->is_object()) return;
        for (auto who = gifts->begin(); who != gifts->end(); ++who) {
            if (!who->is_array()) continue;
            // The book puts each one first: added from the last, they keep the seed's order.
            for (auto it = who->rbegin(); it != who->rend(); ++it) {
                Json gift = *it;
                clock_->datesFromToday(gift);
                applications_->add(who.key(), kCashGifts, std::move(gift));
            }
        }
    }

    Json listOf(const std::string& userNo) const {
        Json marry = Json::array(), born = Json::array();
        for (const auto& g : applications_->page(userNo, kCashGifts, 1, 10000).first)
            (jsonText(g, "cashType") == "1" ? marry : born).push_back(g);
        return Json{{"marryCashBs", marry}, {"bornCashBs", born}};
    }

    std::string performance(const std::string& userNo) const {
        const Json* all = jsonFind(seed_, "prePerformance");
        return all ? jsonText(*all, userNo.c_str()) : std::string();
    }

    // The amount of the member's own grade in HR, whatever grade the request names.
    Json amount(const std::string& userNo, const std::string& cashType) const {
        const std::string grade = employees_->text(userNo, "idLongevity");
        long long level = 0;
        const Json* all = jsonFind(seed_, "amounts");
        const Json* ranges = all ? jsonFind(*all, cashType) : nullptr;
        if (!ranges || !ranges->is_array() || !record_detail::parseInteger(grade, level)) return nullptr;
        for (const auto& r : *ranges)
            if (r.is_array() && r.size() == 3 && r[0].is_number() && level >= r[0].get<long long>() &&
                level <= r[1].get<long long>())
                return r[2];
        return nullptr;
    }

    // Why her stored gift may not go to sign-off: its event held by another gift of hers
    // gone live, or the member not entitled now; empty when it may. Run as the start
    // writes, under the application book's lock, so of two drafts one only goes.
    std::string startRefusal(const std::string& userNo, const Json& gift) const {
        if (std::string why = repeatRefusal(userNo, gift); !why.empty()) return why;
        return refusal(userNo, gift);
    }

    // Why the member may not have this gift now; empty when he may.
    std::string refusal(const std::string& userNo, const Json& gift) const {
        const bool marriage = jsonText(gift, "cashType") == "1";
        auto event = giftDay(jsonText(gift, marriage ? "registDate" : "childrenBirthDate"));
        auto born = giftDay(employees_->text(userNo, "datBir"));
        auto joined = giftDay(employees_->text(userNo, "datGroup"));
        if (!event || !born || !joined) return "申請資料不全！";
        // A gift is for an event that took place: its age and seniority are worked out at it.
        auto today = giftDay(clock_->day(0));
        if (!today) return "申請資料不全！";
        if (*event > *today) return marriage ? "領證日期不能晚於今天" : "小孩出生日期不能晚於今天";
        // The seniority as the form shows it, two decimals of 365-day years: its whole years.
        if (static_cast<int>(fractionalYears(*joined, *event)) < 2) return "年資需為2年以上（含）方可申請";
        if (performance(userNo) != "是") return "績效不合標準";
        const bool woman = employees_->text(userNo, "empSex") == "0";
        const int least = marriage ? (woman ? 23 : 25) : (woman ? 24 : 26);
        if (yearsFrom(*born, *event) < least) return marriage ? "不符合晚婚條件，不得申請" : "不符合晚育條件，不得申請";
        if (pastDeadline(clock_->seconds(), *event, marriage ? 2 : 7))
            return marriage ? "結婚禮金需在領證後2個月內申請" : "生育禮金需在領證後7個月內申請";
        return {};
    }

    // What HR and the server's own rules say of the applicant at the gift's date: the
    // client's figures are never kept.
    void fillApplicant(const std::string& userNo, Json& gift) const {
        gift["empSex"] = employees_->text(userNo, "empSex");
        gift["applyLongevity"] = employees_->text(userNo, "infoLongevity");
        gift["applyLongevityId"] = employees_->text(userNo, "idLongevity");
        gift["prePerformance"] = performance(userNo);
        const bool marriage = jsonText(gift, "cashType") == "1";
        auto event = giftDay(jsonText(gift, marriage ? "registDate" : "childrenBirthDate"));
        auto born = giftDay(employees_->text(userNo, "datBir"));
        auto joined = giftDay(employees_->text(userNo, "datGroup"));
        gift.erase("applyAge");
        gift.erase("applyJobAge");
        if (event && born) gift["applyAge"] = yearsFrom(*born, *event);
        if (event && joined) gift["applyJobAge"] = fractionalYears(*joined, *event);
    }

    // `gift` is the record as built from the member's columns.
    std::pair<Json, std::string> save(const std::string& userNo, Json gift, bool insert) {
        // The contact numbers in the form's header are the member's own as HR has them.
        for (const char* key : {"mobilePhone", "weChatNo"})
            if (std::string value = employees_->text(userNo, key); !value.empty()) gift[key] = value;
        if (insert) {
            // Numbered only once every check passed: a refused insert uses up no form number.
            gift.erase("cashgiftApplyBId");
            gift["applyEmpNo"] = gift["empNo"] = userNo;
            gift["applyEmpName"] = gift["empName"] = employees_->text(userNo, "empName");
            gift["applyDate"] = clock_->day(0);
            gift["applyDeptNo"] = employees_->text(userNo, "deptNo");
            gift["creater"] = userNo;
        } else {
            auto stored = applications_->find(userNo, kCashGifts, jsonInt(gift, "cashgiftApplyBId", -1));
            if (!stored) return {Json(), kNotYours};
            if (!openOrRejected(*stored)) return {Json(), "表單已提交簽核，不能修改！"};
            // Who applied, the numbers, the dates and the figures stay the server's.
            for (const char* key : {"formNo", "cashgiftApplyBId", "cashgiftApplyHId", "applyEmpNo", "applyEmpName",
                                    "empNo", "empName", "applyDate", "applyDeptNo", "creater", "createrName", "status",
                                    "rejectReason", "validDate", "payMonth"})
                if (stored->contains(key)) gift[key] = (*stored)[key];
                else gift.erase(key);
        }
        if (std::string why = giftFormRefusal(gift); !why.empty()) return {Json(), why};
        // A gift type keeps only its own event's columns.
        for (const char* key : jsonText(gift, "cashType") == "1"
                                   ? std::initializer_list<const char*>{"childrenName", "childrenBirthDate", "childrenBirthno"}
                                   : std::initializer_list<const char*>{"registDate"})
            gift.erase(key);
        if (std::string why = repeatRefusal(userNo, gift); !why.empty()) return {Json(), why};
        if (std::string why = refusal(userNo, gift); !why.empty()) return {Json(), why};
        fillApplicant(userNo, gift);
        if (insert) {
            const long long n = applications_->nextNumber(kCashGifts);
            gift["formNo"] = "GA" + std::to_string(n);
            gift["cashgiftApplyBId"] = n;
            gift["cashgiftApplyHId"] = n + kCashGifts.headBase;
            gift["status"] = "0";
            if (auto full = applications_->add(userNo, kCashGifts, gift, {}, unrepeated(gift))) return {Json(), *full};
        } else if (std::string why = applications_->replace(userNo, kCashGifts, gift, nullptr, "0X", unrepeated(gift));
                   !why.empty()) {
            return {Json(), why};
        }
        return {gift, {}};
    }

    std::string remove(const std::string& userNo, long long id) {
        auto stored = applications_->find(userNo, kCashGifts, id);
        if (!stored) return kNotYours;
        return applications_->remove(userNo, kCashGifts, id,
                                     ApplicationBook::onlyFrom(kCashGifts, "0X", "表單已提交簽核，不能刪除！"));
    }

    // Her draft: open or rejected, not in sign-off.
    static bool openOrRejected(const Json& gift) {
        std::string state = jsonText(gift, "status");
        return state == "0" || state == "X";
    }

private:
    // One gift for one event: a member's gift on its way or given (in sign-off or past it)
    // holds its event against every other; a draft or a rejected gift holds none, so of two
    // drafts for one event both are saved and the first started takes it. An event is: a
    // marriage by the spouse (the ID number, old form or new, when both gifts carry one,
    // else the name), a birth by its birth certificate or by the child (name and
    // birthday), so that a new certificate number or day for the same spouse or child is
    // no new event.
    static std::string dayOf(const Json& gift, const char* key) { return jsonText(gift, key).substr(0, 10); }
    // An identity or certificate number, its letters in capitals ("x" and "X" alike).
    static std::string idOf(const Json& gift, const char* key) {
        std::string id = Text::trim(jsonText(gift, key));
        for (char& c : id)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return id;
    }
    static bool same(const std::string& a, const std::string& b) { return !a.empty() && a == b; }
    static bool sameSpouse(const Json& one, const Json& other) {
        const std::string id = idOf(one, "spouseId"), otherId = idOf(other, "spouseId");
        // Two people may share a name; an ID number names one, in its old form or its new.
        if (!id.empty() && !otherId.empty()) return IdNumber::same(id, otherId);
        return same(Text::trim(jsonText(one, "spouseName")), Text::trim(jsonText(other, "spouseName")));
    }
    static bool sameCertificate(const Json& one, const Json& other) {
        return same(idOf(one, "childrenBirthno"), idOf(other, "childrenBirthno"));
    }
    static bool sameChild(const Json& one, const Json& other) {
        return same(Text::trim(jsonText(one, "childrenName")), Text::trim(jsonText(other, "childrenName"))) &&
               same(dayOf(one, "childrenBirthDate"), dayOf(other, "childrenBirthDate"));
    }
    // Whether any of her gifts, as `any` visits them, matches.
    using AnyGift = std::function<bool(const std::function<bool(const Json&)>&)>;
    // The refusal says what was met again: the spouse, the certificate number, or the child
    // under a number of its own.
    static std::string repeatText(const Json& gift, const AnyGift& any) {
        const long long self = jsonInt(gift, "cashgiftApplyBId", -1);
        const auto met = [&](bool (*sameEvent)(const Json&, const Json&)) {
            return any([&](const Json& other) {
                return jsonInt(other, "cashgiftApplyBId", -1) != self && !openOrRejected(other) &&
                       jsonText(other, "cashType") == jsonText(gift, "cashType") && sameEvent(gift, other);
            });
        };
        if (jsonText(gift, "cashType") == "1") return met(sameSpouse) ? "此配偶已申請過結婚禮金，不能重複申請！" : "";
        if (met(sameCertificate)) return "此生育證號已申請過生育禮金，不能重複申請！";
        if (met(sameChild)) return "小孩" + Text::trim(jsonText(gift, "childrenName")) + "已申請過生育禮金，不能重複申請！";
        return {};
    }
    std::string repeatRefusal(const std::string& userNo, const Json& gift) const {
        return repeatText(gift, [&](const auto& match) { return applications_->count(userNo, kCashGifts, match) != 0; });
    }
    // The same check, on her list as the save writes: no save lands beside a gift that
    // went live since it was read.
    static ApplicationBook::Guard unrepeated(const Json& gift) {
        return [&gift](const Json*, const ApplicationBook::Records& list) {
            return repeatText(gift, [&](const auto& match) { return std::any_of(list.begin(), list.end(), match); });
        };
    }

    Json seed_;
    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
};

}  // namespace

void addCashGiftRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications,
                       std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<CashGiftBook>(readGiftSeed(seedFile), applications, std::move(employees), sandbox.sharedClock());
    // Held weakly: the book holds the application book, which holds its checks.
    std::weak_ptr<CashGiftBook> weakBook = book;
    // Her own open or rejected gift goes to sign-off while it still meets the rules and
    // no other gift of hers for its event is live.
    applications->declareLedgerKind(sandbox.ledger(), kCashGifts, kCashGiftDraftsKind, kMostCashGiftDrafts,
                                    kTooManyCashGiftDrafts, kHeldApplicationStates,
                             {"vlhb/hr/cashgiftApply_insertCashgiftApply.action", {"vlhb/workflow/workFlow_startProcessByFormNo.action", kCashGifts.processCode}});
    applications->addSignOffKind(
        kCashGifts, "0X",
        [weakBook](const std::string& userNo, const Json& gift) {
            auto gifts = weakBook.lock();
            return gifts ? gifts->startRefusal(userNo, gift) : std::string();
        },
        [](const std::string&, const Json&) { return std::string(kGiftPhotosNeeded); });
    Sandbox* server = &sandbox;
    auto member = [server](const Request& request) { return server->accounts().find(request.userNo) != nullptr; };
    const std::string expired = "登錄已過期，請重新登錄！";
    sandbox.handleRead("vlhb/hr/cashgiftApply_queryCashgiftApply.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const CashGiftBook& gifts) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(gifts.listOf(request.userNo));
    }, book);
    sandbox.handleRead("vlhb/hr/cashgiftApply_queryPrePerformanceByEmpNo.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const CashGiftBook& gifts) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"prePerformance", gifts.performance(request.userNo)}});
    }, book);
    sandbox.handleRead("vlhb/hr/cashgiftApply_queryCashByLongevity.action", std::nullopt,
                       [](const Sandbox& server, const Request& request, const CashGiftBook& gifts) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        Json cash = gifts.amount(request.userNo, request.param("cashType"));
        if (cash.is_null()) return Answer::refusal("查無此資位的禮金標準！");
        return Answer::json(Json{{"cash", cash}});
    }, book);
    sandbox.handle("vlhb/hr/cashgiftApply_deleteCashgiftApplyByBId.action", PhotoGroupRole::deletes(kCashGiftDraftsKind), [book, member, expired](const Request& request) {
        if (!member(request)) return Answer::error(550, expired);
        if (std::string why = book->remove(request.userNo, request.intParam("cashgiftApplyBId", -1)); !why.empty())
            return Answer::refusal(why);
        return Answer::json(Json{{"success", true}});
    });
    for (bool insert : {true, false}) {
        const char* path = insert ? "vlhb/hr/cashgiftApply_insertCashgiftApply.action"
                                  : "vlhb/hr/cashgiftApply_updateCashgift.action";
        sandbox.handle(path, PhotoGroupRole::names(kCashGiftDraftsKind, "appendix"),
                       [server, book, member, expired, insert](const Request& request) {
            if (!member(request)) return Answer::error(550, expired);
            Json body = request.json();
            const Json* gift = body.is_object() ? jsonFind(body, "cashgiftB") : nullptr;
            if (!gift || !gift->is_object()) return Answer::refusal("缺少申請記錄！");
            const PhotoGroupBackers::Backer self{kCashGiftDraftsKind, insert ? "" : jsonText(*gift, kCashGifts.idField)};
            auto claim = claimPhotoGroup(*server, request.userNo, *gift, "appendix", self);
            if (claim.refused) return *claim.refused;
            if (ownPhotoGroup(*server, request.userNo, jsonText(*gift, "appendix")).empty())
                return Answer::refusal(kGiftPhotosNeeded);
            auto built = StoredRecordBuilder::build(*gift, giftColumns(*server, request.userNo));
            if (!built) return Answer::refusal(*built.refused);
            auto [saved, why] = book->save(request.userNo, std::move(built.record), insert);
            if (!why.empty()) return Answer::refusal(why);
            return Answer::json(Json{{"cashgiftB", saved}});
        });
    }
    sandbox.handle("vlhb/hr/cashgiftApply_updateCashgiftApplyHState.action", Sandbox::Writes, [applications, member, expired](const Request& request) {
        if (!member(request)) return Answer::error(550, expired);
        std::string why = applications->reopen(request.userNo, kCashGifts, request.intParam("cashgiftApplyHId", -1),
                                               request.param("state"));
        if (!why.empty()) return Answer::refusal(why);
        return Answer::json(Json{{"success", true}});
    });
}

}  // namespace hv::sandbox
