/*
 * Cuts a comment's server time down to the minute for display.
 */
#include "news/comments/HtmlDocMessage.h"

#include "core/ServerDate.h"

std::string HtmlDocMessage::shownTime(const std::string& serverTime) {
    return ServerDate::reformat(serverTime, "yyyy-MM-dd HH:mm");
}
