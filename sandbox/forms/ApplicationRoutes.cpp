#include "sandbox/forms/ApplicationRoutes.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/forms/CardCertificateRoutes.h"
#include "sandbox/forms/CertificateBook.h"
#include "sandbox/forms/LeaveRoutes.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

namespace {

Json readApplicationSeed(const std::filesystem::path& file) {
    if (auto json = readJsonFile(file); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no applications seed at " + file.string());
    return Json::object();
}

long long number(const Request& request, const std::string& name, long long fallback) {
    long long value = 0;
    return record_detail::parseInteger(request.param(name), value) ? value : fallback;
}

// Each row of a page carries the total, as the server's records do.
// The asked page of the asker's own records of a kind, and their total.
std::pair<Json, long long> ownPage(const ApplicationBook& book, const Request& request, const ApplicationKind& kind) {
    return book.page(request.userNo, kind, number(request, "page", 1), number(request, "pageSize", 10));
}

Json withTotal(Json rows, long long total) {
    for (auto& row : rows) row["totalCount"] = total;
    return rows;
}

bool deletableState(const std::string& state) { return state == "0" || state == "X"; }

// Why the employee may not delete the record in the state it is in; empty when he may:
// only what is open or rejected, as the lists let him swipe. A card exception without an
// application is HR's punch record, and an application someone else made for him (its
// creator is not the employee) is not his to delete.
std::string deletionRefusal(const ApplicationKind& kind, const Json& record) {
    const std::string state = jsonText(record, kind.stateField);
    if (&kind == &kCardExcepts) {
        if (jsonText(record, "cardExceptApplyNo").empty() || state.empty()) return "異常記錄尚未申請，不能刪除！";
        if (jsonText(record, "creater") != jsonText(record, "empNo")) return "不能刪除他人建立的申請！";
    }
    return deletableState(state) ? std::string() : "表單已提交簽核，不能刪除！";
}

// A card exception's application leaves HR's exception behind, not applied for again.
Json withoutApplication(Json row) {
    for (const char* key : {"cardExceptApplyHId", "cardExceptApplyNo", "cardExceptApplyStatus", "applyEmpNo",
                            "applyEmpName", "creater", "modifyUser", "exceptionReason", "actualComeTime", "actualGoTime",
                            "entranceGuardTime", "entranceGuardPos", "affixGroupNo", "rejectReason"})
        row.erase(key);
    return row;
}

Answer deletion(ApplicationBook& book, const Request& request, const ApplicationKind& kind) {
    long long id = 0;
    if (!record_detail::parseInteger(request.param(kind.idField), id)) return Answer::refusal("缺少表單編號！");
    // The state is checked on the stored record as it is removed: a sign-off started since
    // any earlier look keeps its application.
    const auto guard = [&kind](const Json* stored, const ApplicationBook::Records&) {
        return deletionRefusal(kind, *stored);
    };
    // A card exception's row is HR's: it stays, without the application.
    std::function<void(Json&)> leaving;
    if (&kind == &kCardExcepts) leaving = [](Json& row) { row = withoutApplication(std::move(row)); };
    if (std::string refusal = book.remove(request.userNo, kind, id, guard, leaving); !refusal.empty())
        return Answer::refusal(refusal);
    return Answer::json(Json{{"success", true}});
}

}  // namespace

std::shared_ptr<ApplicationBook> addApplicationRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<ApplicationBook>(readApplicationSeed(seedFile), sandbox.sharedClock());
    book->backPhotoGroupsIn(sandbox.photoGroupBackers());
    sandbox.handleRead("vlhb/hr/LeaveApply_queryLeavesByPage.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const ApplicationBook& applications) {
        auto [rows, total] = ownPage(applications, request, kLeaves);
        return Answer::json(Json{{"leaveApplyBList", withTotal(std::move(rows), total)}});
    }, book);
    sandbox.handleRead("vlhb/hr/CardExceptApply_queryCardExcepts.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const ApplicationBook& applications) {
        auto [rows, total] = ownPage(applications, request, kCardExcepts);
        return Answer::json(Json{{"cardException", std::move(rows)}, {"total", total}});
    }, book);
    sandbox.handleRead("vlhb/hr/certificateApply_queryCertificateApply.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const ApplicationBook& applications) {
        auto [rows, total] = ownPage(applications, request, kCertificates);
        return Answer::json(Json{{"cerBs", withTotal(std::move(rows), total)}});
    }, book);
    sandbox.handle("vlhb/hr/LeaveApply_deleteLeave.action", PhotoGroupRole::deletes(kLeaveDraftsKind),
                   [book](const Request& request) { return deletion(*book, request, kLeaves); });
    sandbox.handle("vlhb/hr/CardExceptApply_deleteCardExceptById.action", PhotoGroupRole::deletes(kCardExceptionsKind),
                   [book](const Request& request) { return deletion(*book, request, kCardExcepts); });
    sandbox.handle("vlhb/hr/certificateApply_deleteCertificateApplyByBId.action",
                   PhotoGroupRole::deletes(kCertificateDraftsKind),
                   [book](const Request& request) { return deletion(*book, request, kCertificates); });
    return book;
}

}  // namespace hv::sandbox
