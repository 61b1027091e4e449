#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Record.h"

// One comment on a document, with the author's reply and its likes.
struct HtmlDocMessage {
    std::string htmlDocMessageId;
    std::string htmlDocId;
    std::string userNo;
    std::string userNoName;
    std::string portraitPath;
    std::string messageContent;
    std::string messageTime;
    std::string replyContent;
    std::string replyTime;
    std::optional<long long> priseNum;
    std::optional<long long> usernum;
    std::string htmlTitle;
    bool hasZan = false;

    HV_RECORD(HtmlDocMessage, htmlDocMessageId, htmlDocId, userNo, userNoName, portraitPath, messageContent,
              messageTime, replyContent, replyTime, priseNum, usernum, htmlTitle, hasZan)

    bool hasReply() const { return !replyContent.empty(); }
    // "yyyy-MM-dd HH:mm" of a server time; "" when it does not read.
    static std::string shownTime(const std::string& serverTime);
    // The like count as shown: "0" when missing.
    std::string shownPriseNum() const { return std::to_string(priseNum.value_or(0)); }
};
