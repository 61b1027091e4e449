#include "sandbox/forms/ApplicationRoutes.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Log.h"
#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

Json readApplicationSeed(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto json = parseJson(text.str()); json && json->is_object()) return *json;
    HV_LOG("Sandbox: no applications seed at " + file.string());
    return Json::object();
}

long long number(const Request& request, const std::string& name, long long fallback) {
    long long value = 0;
    return record_detail::parseInteger(request.param(name), value) ? value : fallback;
}

// Each row of a page carries the total, as the server's records do.
Json withTotal(Json rows, long long total) {
    for (auto& row : rows) row["totalCount"] = total;
    return rows;
}

Answer deletion(ApplicationBook& book, const Request& request, const ApplicationKind& kind) {
    long long id = 0;
    if (!record_detail::parseInteger(request.param(kind.idField), id)) return Answer::error(551, "缺少表單編號！");
    switch (book.remove(request.userNo, kind, id)) {
        case ApplicationBook::Removal::Removed: return Answer::json(Json{{"success", true}});
        case ApplicationBook::Removal::NotOwn: return Answer::error(551, "不能刪除他人的申請！");
        case ApplicationBook::Removal::Missing: break;
    }
    return Answer::error(551, "申請記錄不存在！");
}

}  // namespace

std::shared_ptr<ApplicationBook> addApplicationRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto book = std::make_shared<ApplicationBook>(readApplicationSeed(seedFile));
    auto pageOf = [book](const Request& request, const ApplicationKind& kind) {
        return book->page(request.userNo, kind, number(request, "page", 1), number(request, "pageSize", 10));
    };
    sandbox.handle("vlhb/hr/LeaveApply_queryLeavesByPage.action", [pageOf](const Request& request) {
        auto [rows, total] = pageOf(request, kLeaves);
        return Answer::json(Json{{"leaveApplyBList", withTotal(std::move(rows), total)}});
    });
    sandbox.handle("vlhb/hr/CardExceptApply_queryCardExcepts.action", [pageOf](const Request& request) {
        auto [rows, total] = pageOf(request, kCardExcepts);
        return Answer::json(Json{{"cardException", std::move(rows)}, {"total", total}});
    });
    sandbox.handle("vlhb/hr/certificateApply_queryCertificateApply.action", [pageOf](const Request& request) {
        auto [rows, total] = pageOf(request, kCertificates);
        return Answer::json(Json{{"cerBs", withTotal(std::move(rows), total)}});
    });
    sandbox.handle("vlhb/hr/LeaveApply_deleteLeave.action",
                   [book](const Request& request) { return deletion(*book, request, kLeaves); });
    sandbox.handle("vlhb/hr/CardExceptApply_deleteCardExceptById.action",
                   [book](const Request& request) { return deletion(*book, request, kCardExcepts); });
    sandbox.handle("vlhb/hr/certificateApply_deleteCertificateApplyByBId.action",
                   [book](const Request& request) { return deletion(*book, request, kCertificates); });
    return book;
}

}  // namespace hv::sandbox
