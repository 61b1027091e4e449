/*
 * Turns an application's state code and the server's dates into the texts shown, working from the
 * text passed in alone.
 */
#include "union/lounge/LoungeApplication.h"

#include "core/ServerDate.h"

std::string LoungeApplication::stateText(const std::string& code) {
    if (code == "0") return "開立";
    if (code == "S") return "審核中";
    if (code == "1") return "確認";
    if (code == "2") return "核准";
    if (code == "X") return "駁回";
    return {};
}

std::string LoungeApplication::shownDay(const std::string& serverText) {
    return ServerDate(serverText).dayTitle();
}
