#include "sandbox/forms/ApplicationNoticeRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNoticePath = "vlhb/hr/Notice_queryNoticeByBId.action";
constexpr long long kPersonalDataNotice = 5;
constexpr long long kBankCardNotice = 6;

const ApplicationKind* liveKindOf(long long noticeType) {
    if (noticeType == 4) return &kWomenCareFilings;
    if (noticeType == 7) return &kCashGifts;
    return nullptr;
}

}  // namespace

void addApplicationNoticeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications) {
    Sandbox::Handler seeded = sandbox.handlerOf(kNoticePath);
    sandbox.handle(kNoticePath, Sandbox::Reads, [&sandbox, applications, seeded](const Request& request) {
        const long long noticeType = request.intParam("noticeType", -1);
        // A personal-data notice is the employee's own application of any kind, with its
        // change rows, as the personal-application book keeps it.
        if (noticeType == kPersonalDataNotice) {
            const Json own = sandbox.answerAs(request.userNo, "vlhb/hr/personalApply_queryPersonalApplys.action",
                                              Json::object());
            const long long bid = request.intParam("bid", -1);
            for (const Json& apply : own.value("personApplyBs", Json::array()))
                if (jsonInt(apply, "personalInfoApplyBId", -2) == bid)
                    return Answer::json(Json{{"noticeType", noticeType}, {"notice", apply}});
            return Answer::error(551, "申請單不存在！");
        }
        // A bank-card notice names its application by form number: the employee's own, as
        // the bank-card book keeps it now, so that a rejected one opens to be changed.
        if (noticeType == kBankCardNotice) {
            Answer answer = seeded ? seeded(request) : Answer::error(551, "申請單不存在！");
            if (answer.status != 200) return answer;
            const Json notice = parseJson(answer.body).value_or(Json::object()).value("notice", Json::object());
            const std::string formNo = jsonText(notice, "debitCardFormNo");
            const Json own =
                sandbox.answerAs(request.userNo, "vlhb/hr/DebitCardApply_queryDebitCards.action", Json::object());
            for (const Json& apply : own.value("debitCardApplyB", Json::array()))
                if (!formNo.empty() && jsonText(apply, "debitCardFormNo") == formNo)
                    return Answer::json(Json{{"noticeType", noticeType}, {"notice", apply}});
            return Answer::error(551, "申請單不存在！");
        }
        const ApplicationKind* kind = liveKindOf(noticeType);
        if (!kind) return seeded ? seeded(request) : Answer::error(551, "申請單不存在！");
        auto record = applications->find(request.userNo, *kind, request.intParam("bid", -1));
        if (!record) return Answer::error(551, "申請單不存在！");
        return Answer::json(Json{{"noticeType", noticeType}, {"notice", *record}});
    }, true);
}

}  // namespace hv::sandbox
