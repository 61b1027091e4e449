#include "sandbox/forms/ApplicationNoticeRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

// A notice type kept in the application book: its kind and the key of its body id.
struct BookNotice {
    long long noticeType;
    const ApplicationKind* kind;
    const char* bodyId;
};
const BookNotice kBookNotices[] = {
    {1, &kCardExcepts, "cardExceptApplyBId"},
    {2, &kLeaves, "leaveApplyBId"},
    {3, &kCertificates, "certificateApplyBId"},
    {4, &kWomenCareFilings, "specialWomanApplyBId"},
    {7, &kCashGifts, "cashgiftApplyBId"},
};

// A notice type read from the employee's own list in another book: its list's path,
// rows key and the key that names the record. A bank-card application is named by its
// form number: its book numbers its ids per run.
struct ListNotice {
    long long noticeType;
    const char* path;
    const char* rowsKey;
    const char* namedBy;
};
const ListNotice kListNotices[] = {
    {5, "vlhb/hr/personalApply_queryPersonalApplys.action", "personApplyBs", "personalInfoApplyBId"},
    {6, "vlhb/hr/DebitCardApply_queryDebitCards.action", "debitCardApplyB", "debitCardFormNo"},
};

}  // namespace

void addApplicationNoticeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications) {
    sandbox.handleRead("vlhb/hr/Notice_queryNoticeByBId.action", true,
        [](const Sandbox& sandbox, const Request& request, const ApplicationBook& applications) {
        const long long noticeType = request.intParam("noticeType", -1);
        const long long bid = request.intParam("bid", -1);
        auto answer = [noticeType](const Json& record) {
            return Answer::json(Json{{"noticeType", noticeType}, {"notice", record}});
        };
        for (const BookNotice& kept : kBookNotices)
            if (kept.noticeType == noticeType) {
                auto record = applications.find(request.userNo, *kept.kind, bid, kept.bodyId);
                if (record) return answer(*record);
            }
        for (const ListNotice& listed : kListNotices)
            if (listed.noticeType == noticeType) {
                const Json own = sandbox.answerAs(request.userNo, listed.path, Json::object());
                const std::string named = request.param("bid");
                for (const Json& record : own.value(listed.rowsKey, Json::array()))
                    if (!named.empty() && jsonText(record, listed.namedBy) == named) return answer(record);
            }
        return Answer::refusal("申請單不存在！");
    }, applications);
}

}  // namespace hv::sandbox
