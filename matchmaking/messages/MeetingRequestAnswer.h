#pragma once
#include <optional>
#include <string>

class ServerRequest;

// The requested member's answer to a request ("Y" accepts, "N" refuses), the same from
// a list row, the request detail and the member card: the applicant's number under
// "empNo", the answering user's own name under "empName".
class MeetingRequestAnswer {
public:
    // The request for kind `type` (1 hand-holding, 2 private data), under the busy overlay.
    static ServerRequest request(long long type, const std::optional<long long>& applyId,
                                 const std::string& applyEmpNo, const std::string& state);
};
