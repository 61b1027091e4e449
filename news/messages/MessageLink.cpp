#include "news/messages/MessageLink.h"

#include <string_view>

#include "platform/foundation/Record.h"

std::optional<MessageLink> MessageLink::parse(const std::string& link) {
    std::size_t first = link.find('|');
    if (link.empty() || first == std::string::npos) return std::nullopt;
    MessageLink parsed;
    parsed.type = link.substr(0, first);
    std::size_t second = link.find('|', first + 1);
    parsed.id = link.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
        std::string third = link.substr(second + 1, link.find('|', second + 1) - second - 1);
        long long n = 0;
        if (hv::record_detail::parseInteger(third, n)) parsed.noticeType = n;
    }
    return parsed;
}

std::optional<MessageLink::NoticeTarget> MessageLink::noticeTarget(long long noticeType, const std::string& applyType) {
    switch (noticeType) {
    case 1: return NoticeTarget{"Service", "ExceptApplyTVCon", "excptInfo"};
    case 2: return NoticeTarget{"Service", "leaveApplyDetail", "oneLeave"};
    case 3: return NoticeTarget{"Service", "cerApplyDetailTVC", "oneCerApplyB"};
    case 4: return NoticeTarget{"Service", "speWomenDetailTVC", "oneSpeWomenApply"};
    case 5:
        if (applyType == "A") return NoticeTarget{"Service", "personalEditVC", "onePersonalInfoA"};
        if (applyType == "C") return NoticeTarget{"Service", "personalIsMarryVC", "onePersonalInfoA"};
        if (applyType == "D") return NoticeTarget{"Service", "personalEducationVC", "onePersonalInfoA"};
        if (applyType == "B") return NoticeTarget{"Service", "personalContactVC", "onePersonalInfo"};
        if (applyType == "E") return NoticeTarget{"Service", "personalMobileVC", "onePersonalInfo"};
        return std::nullopt;
    case 6: return NoticeTarget{"Service", "bankCardDetailTVC", "oneBankCardApply"};
    case 7: return NoticeTarget{"Service", "giftsApplyDetail", "oneCashgiftApply"};
    default: return std::nullopt;
    }
}
