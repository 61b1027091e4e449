#include "sandbox/salary/PayListRoutes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/core/Log.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "sandbox/BookMutex.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/salary/PayBook.h"
#include "sandbox/salary/Payroll.h"
#include "sandbox/ui/AttachmentRoutes.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

// Her bank card changes held open (open, submitted, rejected): past this many a new one
// waits until one is closed or deleted.
constexpr const char* kCardDraftsKind = "bank card drafts";
constexpr std::size_t kMostCardDrafts = 20;
constexpr const char* kTooManyCardDrafts = "未結案的銀行卡申請已達20筆，請待結案或刪除草稿後再新增！";
constexpr const char* kChangeUnderReview = "有正在審核的銀行卡變更申請單，暫不能申請！";

Json readPayListSeed(const std::filesystem::path& file) {
    if (auto json = readJsonFile(file); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no pay-list seed at " + file.string());
    return Json::object();
}

// What a card change is refused without photos of the card, the identity card and the badge.
constexpr const char* kCardPhotosNeeded = "請先上傳所需圖片";

double payListAmount(long long cents) { return double(cents) / 100.0; }

// The longest card number (16 or 19 digits) and holder's name (2 to 20 characters) a card
// application keeps.
constexpr std::size_t kLongestCardNumber = 19, kLongestCardHolder = 20;

// What the employee fills in on a card application: the new card and the photos, each
// refused with the form's message; everything else is the server's.
const RecordColumns& newCardColumns() {
    static const RecordColumns columns = [] {
        RecordColumns card("申請單內容缺失");
        card.text("currentBankCardNo").orNumber().upTo(kLongestCardNumber).refusedWith(
            "銀行卡帳號是16或19位數字,且不能與原銀行帳號相同");
        card.text("currentBankName").orNumber().refusedWith("開戶銀行未選擇");
        card.text("currentBankCardOwner").orNumber().upTo(kLongestCardHolder).refusedWith("開戶姓名必須是漢字");
        card.text("affixGroupNo").orNumber().upTo(kLongestPhotoGroupNumber).refusedWith("附件不存在或不是您的附件！");
        return card;
    }();
    return columns;
}

class PayListService {
public:
    PayListService(std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay,
                   std::shared_ptr<const EmployeeBook> employees, const Sandbox* server)
        : payroll_(std::move(payroll)), pay_(std::move(pay)), employees_(std::move(employees)), server_(server) {
        // Each employee's seeded applications are numbered at the start, so that a read
        // keeps nothing and the ids do not hang on who asks first.
        // One submitted, in HR's hands or closed has its photos frozen with it, as a
        // submit freezes them.
        for (const std::string& empNo : pay_->employeeNumbers())
            for (const Json& apply : appliesOf(empNo))
                if (const std::string status = jsonText(apply, "debitCardApplyStatus"); status != "0" && status != "X")
                    server_->photoGroupBackers().freeze(empNo, jsonText(apply, "affixGroupNo"), true);
    }

    // The asking employee's payslips of the range, with the net pay each one shows.
    Answer report(const Request& r) const {
        auto startYear = r.yearParam("startYear"), endYear = r.yearParam("endYear");
        auto startMonth = r.monthParam("startMonth"), endMonth = r.monthParam("endMonth");
        if (!startYear || !endYear || !startMonth || !endMonth) return Answer::refusal("查詢年月有誤！");
        const int from = std::max(PayMonth::of(*startYear, *startMonth).index, payroll_->first().index);
        const int to = std::min(PayMonth::of(*endYear, *endMonth).index, payroll_->latest().index);
        Json list = Json::array();
        long long salaryTotal = 0, cashTotal = 0;
        int factFirst = -1, factLast = -1;
        for (int m = from; m <= to; ++m) {
            auto slip = payroll_->payslip(r.userNo, PayMonth{m});
            if (!slip) continue;
            salaryTotal += PayBook::cents(jsonText(*slip, "realPaySalary"));
            cashTotal += PayBook::cents(jsonText(*slip, "bonus1"));
            if (factFirst < 0) factFirst = m;
            factLast = m;
            list.push_back({{"empNo", r.userNo},
                            {"year", (*slip)["year"]},
                            {"month", (*slip)["month"]},
                            {"realPaySalary", (*slip)["realPaySalary"]},
                            {"bonus1", (*slip)["bonus1"]}});
        }
        Json answer = {{"salaryList", list}};
        if (!list.empty()) {
            long long n = (long long)list.size();
            answer["avgSalary"] = payListAmount(salaryTotal / n);
            answer["salaryCount"] = payListAmount(salaryTotal);
            answer["avgCash"] = payListAmount(cashTotal / n);
            answer["cashCount"] = payListAmount(cashTotal);
            answer["factSYear"] = factFirst / 12;
            answer["factSMonth"] = factFirst % 12 + 1;
            answer["factEYear"] = factLast / 12;
            answer["factEMonth"] = factLast % 12 + 1;
        }
        return Answer::json(answer);
    }

    Answer debitCards(const Request& r) const {
        std::lock_guard lock(mutex_);
        const auto own = applies_.find(r.userNo);
        return Answer::json(Json{{"debitCardApplyB", own == applies_.end() ? Json::array() : own->second}});
    }

    // Deletes her own open or rejected application, and its photo group with it.
    Answer deleteDebitCard(const Request& r) {
        const auto deletion = server_->photoGroupBackers().deletion();
        std::lock_guard lock(mutex_);
        Json& list = appliesOf(r.userNo);
        std::string id = r.param("debitCardApplyHId");
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (jsonAsText((*it)["debitCardApplyHId"]) != id) continue;
            std::string status = jsonText(*it, "debitCardApplyStatus");
            if (status != "0" && status != "X") return Answer::refusal("該申請單已提交，不能刪除");
            const std::string group = jsonText(*it, "affixGroupNo");
            list.erase(it);
            deletion.release(r.userNo, group);
            return Answer::json(Json{{"success", true}});
        }
        return Answer::refusal("申請單不存在");
    }

    // A new application: of what the client sent, the new card and the photos, each
    // checked as the form checks them; the card replaced, the contact numbers, who filed
    // it, when, its ids, number and state are the sandbox's. None while another is under way.
    // Her card changes held open: open, submitted ("1") or rejected, until HR closes one.
    std::size_t drafts(const std::string& userNo) {
        std::lock_guard lock(mutex_);
        return draftsLocked(userNo);
    }
    std::size_t draftsLocked(const std::string& userNo) {
        const auto& applies = appliesOf(userNo);
        return std::count_if(applies.begin(), applies.end(), isHeld);
    }
    // Her applications, as the backers of the photo groups they name: closed ones too,
    // for what an application filed stays its own.
    void visitGroups(const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        std::lock_guard lock(mutex_);
        for (const Json& apply : appliesOf(userNo))
            if (!jsonText(apply, "affixGroupNo").empty())
                visit(jsonText(apply, "debitCardApplyHId"), jsonText(apply, "affixGroupNo"));
    }
    static bool isHeld(const Json& apply) {
        const std::string status = jsonText(apply, "debitCardApplyStatus");
        return status == "0" || status == "X" || status == "1" || status == "S";
    }

    Answer insertDebitCard(const Request& r) {
        Json body = r.json();
        const Json* given = body.is_object() ? jsonFind(body, "debitB") : nullptr;
        if (!given || !given->is_object()) return Answer::refusal("申請單內容缺失");
        // A group named is the filer's own and backs no other record, as on every filing route.
        auto claim = claimPhotoGroup(*server_, r.userNo, *given, "affixGroupNo", {kCardDraftsKind, ""});
        if (claim.refused) return *claim.refused;
        std::lock_guard lock(mutex_);
        if (underReviewBesides(r.userNo, nullptr)) return Answer::refusal(kChangeUnderReview);
        Json apply = Json::object();
        if (std::string why = fillNewCard(r.userNo, *given, apply, nullptr); !why.empty()) return Answer::refusal(why);
        if (auto full = server_->ledger().refusalPast(kCardDraftsKind, draftsLocked(r.userNo)))
            return Answer::refusal(*full);
        // Numbered only once every check passed: a refused insert uses up no form number.
        long long id = nextId_++;
        apply["debitCardApplyHId"] = id;
        apply["debitCardApplyBId"] = id;
        char number[32];
        std::snprintf(number, sizeof number, "DC%08lld", id);
        apply["debitCardFormNo"] = number;
        apply["formNo"] = number;
        apply["creater"] = apply["applyEmpNo"] = apply["empNo"] = r.userNo;
        const std::string name = employees_->text(r.userNo, "empName");
        apply["createrName"] = apply["applyEmpName"] = apply["empName"] = name;
        apply["createDate"] = server_->clock().text();
        apply["debitCardApplyStatus"] = "0";
        apply["rejectReason"] = "";
        apply["validDate"] = "";
        apply["applyDate"] = "";
        appliesOf(r.userNo).insert(appliesOf(r.userNo).begin(), apply);
        return Answer::json(Json{{"debitB", apply}});
    }

    // Changes the new card or photos of the caller's own open or rejected application;
    // the state goes back to "0", every other column stays as stored.
    Answer updateDebitCard(const Request& r) {
        Json body = r.json();
        const Json* given = body.is_object() ? jsonFind(body, "debitB") : nullptr;
        if (!given || !given->is_object()) return Answer::refusal("申請單內容缺失");
        // A group named is the filer's own and backs no other record, as on every filing route.
        auto claim = claimPhotoGroup(*server_, r.userNo, *given, "affixGroupNo",
                                     {kCardDraftsKind, jsonText(*given, "debitCardApplyHId")});
        if (claim.refused) return *claim.refused;
        std::lock_guard lock(mutex_);
        const Json* headId = jsonFind(*given, "debitCardApplyHId");
        Json* stored = headId ? applyOf(r.userNo, jsonAsText(*headId)) : nullptr;
        if (!stored) return Answer::refusal("申請單不存在");
        std::string status = jsonText(*stored, "debitCardApplyStatus");
        if (status != "0" && status != "X") return Answer::refusal("該申請單已提交，不能修改");
        Json apply = *stored;
        if (std::string why = fillNewCard(r.userNo, *given, apply, stored); !why.empty()) return Answer::refusal(why);
        apply["debitCardApplyStatus"] = "0";
        *stored = std::move(apply);
        return Answer::json(Json{{"debitB", *stored}});
    }

    // Submitting: an open or rejected application becomes "1", only while no other of hers
    // is under review and with the photos of its card still in its group. Submitted, it can
    // no longer be edited: nor can its photos, checked and frozen in the step that writes
    // it, after every other check.
    Answer updateDebitCardState(const Request& r) {
        std::lock_guard lock(mutex_);
        Json* stored = applyOf(r.userNo, r.param("debitCardApplyHId"));
        if (!stored) return Answer::refusal("申請單不存在");
        std::string status = jsonText(*stored, "debitCardApplyStatus");
        if (status != "0" && status != "X") return Answer::refusal("該申請單已提交");
        if (r.param("state") != "1") return Answer::refusal("狀態不正確");
        if (underReviewBesides(r.userNo, stored)) return Answer::refusal(kChangeUnderReview);
        if (!server_->photoGroupBackers().freezeWithPhotos(r.userNo, jsonText(*stored, "affixGroupNo")))
            return Answer::refusal(kCardPhotosNeeded);
        (*stored)["debitCardApplyStatus"] = "1";
        (*stored)["applyDate"] = server_->clock().text();
        return Answer::json(Json{{"success", true}});
    }

    Answer oldCards(const Request& r) const {
        Json list = Json::array();
        for (auto card : pay_->cards(r.userNo)) {
            card["empNo"] = r.userNo;
            list.push_back(std::move(card));
        }
        return Answer::json(Json{{"empDebitCardInfo", list}});
    }

private:
    // Writes into `apply` the columns the employee fills in (the new card, the photos) once
    // they pass the form's checks, in its order and with its messages, and the columns the
    // sandbox owns that follow from the employee (the card replaced, the contact numbers).
    // `stored` is the application being changed, none for a new one.
    std::string fillNewCard(const std::string& userNo, const Json& sent, Json& apply, const Json* stored) const {
        static const Regex cardNumber("[0-9]{16}|[0-9]{19}"), owner("[一-龥]{2,20}");
        const auto built = StoredRecordBuilder::build(sent, newCardColumns());
        if (!built) return *built.refused;
        const Json& given = built.record;
        auto text = [&given](const char* key) { return Text::trim(jsonText(given, key)); };
        const std::string number = text("currentBankCardNo"), bank = text("currentBankName"),
                          holder = text("currentBankCardOwner");
        if (number.empty()) return "現銀行帳號未填寫";
        if (bank.empty()) return "開戶銀行未選擇";
        if (holder.empty()) return "開戶姓名未填寫";
        const std::string photos = ownPhotoGroup(*server_, userNo, text("affixGroupNo"));
        if (photos.empty()) return kCardPhotosNeeded;
        if (stored && number == jsonText(*stored, "currentBankCardNo") && bank == jsonText(*stored, "currentBankName") &&
            holder == jsonText(*stored, "currentBankCardOwner"))
            return "請修改後再保存";
        const Json replaced = stored ? Json{{"cardNo", jsonText(*stored, "previousBankCardNo")},
                                            {"bankName", jsonText(*stored, "previousBankName")},
                                            {"accountName", jsonText(*stored, "previousBankCardOwner")}}
                                     : replacedCard(userNo);
        if (!cardNumber.matches(number) || number == jsonText(replaced, "cardNo"))
            return "銀行卡帳號是16或19位數字,且不能與原銀行帳號相同";
        if (!owner.matches(holder)) return "開戶姓名必須是漢字";
        // The picker offers the banks of the employee's corporation only.
        if (!codeTableHasText(*server_, userNo, "HR_EMP_DEBIT_CARD_INFO", employees_->text(userNo, "corporation"), bank))
            return "開戶銀行未選擇";
        apply["currentBankCardNo"] = number;
        apply["currentBankName"] = bank;
        apply["currentBankCardOwner"] = holder;
        apply["affixGroupNo"] = photos;
        apply["previousBankCardNo"] = jsonText(replaced, "cardNo");
        apply["previousBankName"] = jsonText(replaced, "bankName");
        apply["previousBankCardOwner"] = jsonText(replaced, "accountName");
        employees_->stampContacts(userNo, apply);
        return {};
    }

    // The card pay goes to, which a new application replaces: the one opened last, of
    // cards opened the same day the later one on file (as the form shows it).
    Json replacedCard(const std::string& userNo) const {
        Json chosen = Json::object();
        for (const auto& card : pay_->cards(userNo))
            if (chosen.empty() || jsonText(card, "openAccountDate") >= jsonText(chosen, "openAccountDate")) chosen = card;
        return chosen;
    }

    // Whether another of her changes than `self` is submitted or in HR's hands: one salary
    // account has one change under review at a time, however it gets there. Under the lock.
    bool underReviewBesides(const std::string& userNo, const Json* self) {
        const Json& applies = appliesOf(userNo);
        return std::any_of(applies.begin(), applies.end(), [self](const Json& other) {
            const std::string status = jsonText(other, "debitCardApplyStatus");
            return &other != self && status != "0" && status != "X" && status != "4";
        });
    }

    Json* applyOf(const std::string& userNo, const std::string& headId) {
        for (auto& apply : appliesOf(userNo))
            if (jsonAsText(apply["debitCardApplyHId"]) == headId) return &apply;
        return nullptr;
    }

    // The employee's applications, made from his seeded ones on first use; every
    // employee gets ids of his own.
    Json& appliesOf(const std::string& userNo) {
        auto found = applies_.find(userNo);
        if (found != applies_.end()) return found->second;
        Json list = Json::array();
        for (auto apply : pay_->seededApplications(userNo)) {
            long long id = nextId_++;
            apply["debitCardApplyHId"] = id;
            apply["debitCardApplyBId"] = id;
            apply["creater"] = userNo;
            apply["empNo"] = userNo;
            // Filed by the employee himself, so open and rejected ones are his to change.
            if (const Account* account = server_->accounts().find(userNo)) {
                apply["createrName"] = account->empName;
                apply["empName"] = account->empName;
            }
            list.push_back(std::move(apply));
        }
        return applies_[userNo] = std::move(list);
    }

    std::shared_ptr<const Payroll> payroll_;
    std::shared_ptr<const PayBook> pay_;
    std::shared_ptr<const EmployeeBook> employees_;
    const Sandbox* server_;
    mutable BookMutex mutex_;
    std::map<std::string, Json> applies_;
    long long nextId_ = 7001;
};

}  // namespace

void addPayListRoutes(Sandbox& sandbox, std::shared_ptr<const Payroll> payroll, std::shared_ptr<const PayBook> pay,
                      std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& seedFile) {
    auto service = std::make_shared<PayListService>(std::move(payroll), std::move(pay), std::move(employees), &sandbox);
    sandbox.ledger().declare(kCardDraftsKind, kMostCardDrafts, kTooManyCardDrafts,
                             [weak = std::weak_ptr<PayListService>(service)](const std::string& userNo) {
                                 auto cards = weak.lock();
                                 return cards ? cards->drafts(userNo) : 0;
                             },
                             {"vlhb/hr/DebitCardApply_insertDebitCard.action", {"vlhb/hr/DebitCardApply_updateDebitCardState.action", "1"}});
    sandbox.photoGroupBackers().declare(kCardDraftsKind, [weak = std::weak_ptr<PayListService>(service)](
                                                             const std::string& userNo, const PhotoGroupBackers::Visit& visit) {
        if (auto cards = weak.lock()) cards->visitGroups(userNo, visit);
    });
    // `how`: whether it writes, or the photo-group role of a route that does.
    auto route = [&sandbox, service](const char* path, auto how, Answer (PayListService::*handler)(const Request&)) {
        sandbox.handle(std::string("vlhb/") + path, how,
                       [service, handler](const Request& r) { return (service.get()->*handler)(r); });
    };
    auto read = [&sandbox, service](const char* path, Answer (PayListService::*handler)(const Request&) const) {
        sandbox.handleRead(std::string("vlhb/") + path, std::nullopt, handler, service);
    };
    read("hr/wageInfo_querySalaryReport.action", &PayListService::report);
    read("hr/DebitCardApply_queryDebitCards.action", &PayListService::debitCards);
    route("hr/DebitCardApply_deleteDebitCard.action", PhotoGroupRole::deletes(kCardDraftsKind), &PayListService::deleteDebitCard);
    route("hr/DebitCardApply_insertDebitCard.action", PhotoGroupRole::names(kCardDraftsKind, "affixGroupNo"), &PayListService::insertDebitCard);
    route("hr/DebitCardApply_updateDebitCard.action", PhotoGroupRole::names(kCardDraftsKind, "affixGroupNo"), &PayListService::updateDebitCard);
    route("hr/DebitCardApply_updateDebitCardState.action", Sandbox::Writes, &PayListService::updateDebitCardState);
    read("hr/DebitCardApply_queryOldCards.action", &PayListService::oldCards);

    // The allowance and cash-gift lists beside the seed: each employee gets the rows
    // that carry their own number.
    for (auto [path, file] : {std::pair{"vlhb/au/employeeSearch_queryAlloanceByEmpNo.action", "allowances.json"},
                              std::pair{"vlhb/au/employeeSearch_queryCashGiftByEmpNo.action", "cash-gifts.json"}}) {
        auto lists = std::make_shared<const Json>(
            seedFile.empty() ? Json::object() : readPayListSeed(seedFile.parent_path() / file));
        sandbox.handleRead(path, std::nullopt,
        [](const Sandbox&, const Request& r, const Json& lists) {
            Json answer = Json::object();
            for (auto it = lists.begin(); it != lists.end(); ++it) {
                Json rows = Json::array();
                if (it.value().is_array())
                    for (const auto& row : it.value())
                        if (jsonText(row, "empNo") == r.userNo) rows.push_back(row);
                answer[it.key()] = std::move(rows);
            }
            return Answer::json(answer);
        }, lists);
    }
}

}  // namespace hv::sandbox
