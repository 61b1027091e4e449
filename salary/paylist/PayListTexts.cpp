/*
 * Turns a pay record's state code and date text into what the screens show; the comparison with
 * "Y" is exact, so "y" or an empty state counts as not in effect.
 */
#include "salary/paylist/PayListTexts.h"

#include "core/ServerDate.h"

namespace PayListTexts {

std::string stateText(const std::string& applyState) { return applyState == "Y" ? "已生效" : "已失效"; }

hv::Color stateColor(const std::string& applyState) {
    return applyState == "Y" ? hv::Color{0, 0, 1, 1} : hv::Color::red();
}

std::string dayText(const std::string& serverDate) { return ServerDate(serverDate).dayTitle(); }

}  // namespace PayListTexts
