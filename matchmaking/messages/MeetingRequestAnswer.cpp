#include "matchmaking/messages/MeetingRequestAnswer.h"

#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "matchmaking/MeetingBoard.h"
#include "matchmaking/records/MeetingRequestBody.h"

ServerRequest MeetingRequestAnswer::request(long long type, const std::optional<long long>& applyId,
                                            const std::string& applyEmpNo, const std::string& state) {
    auto user = User::stored().value_or(User{});
    return ServerRequest::post(type == 2 ? MeetingBoard::kAnswerSecretPath : MeetingBoard::kAnswerMatchPath)
        .params(MeetingRequestBody()
                    .add("applyId", applyId)
                    .add("deptNo", user.deptNo)
                    .add("state", state)
                    .add("empNo", applyEmpNo)
                    .add("empName", user.userName)
                    .json())
        .busy(MeetingBoard::kBusyChanging);
}
