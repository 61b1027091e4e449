#include "sandbox/forms/ApplicationNoticeRoutes.h"

#include "sandbox/Sandbox.h"
#include "sandbox/forms/ApplicationBook.h"

namespace hv::sandbox {

namespace {

constexpr const char* kNoticePath = "vlhb/hr/Notice_queryNoticeByBId.action";

const ApplicationKind* liveKindOf(long long noticeType) {
    if (noticeType == 4) return &kWomenCareFilings;
    if (noticeType == 7) return &kCashGifts;
    return nullptr;
}

}  // namespace

void addApplicationNoticeRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> applications) {
    Sandbox::Handler seeded = sandbox.handlerOf(kNoticePath);
    sandbox.handle(kNoticePath, [applications, seeded](const Request& request) {
        const long long noticeType = request.intParam("noticeType", -1);
        const ApplicationKind* kind = liveKindOf(noticeType);
        if (!kind) return seeded ? seeded(request) : Answer::error(551, "申請單不存在！");
        auto record = applications->find(request.userNo, *kind, request.intParam("bid", -1));
        if (!record) return Answer::error(551, "申請單不存在！");
        return Answer::json(Json{{"noticeType", noticeType}, {"notice", *record}});
    }, true);
}

}  // namespace hv::sandbox
