#pragma once
#include <string>

#include "platform/ui/Geometry.h"

// Texts and colours the pay lists share between the list and its detail screens.
namespace PayListTexts {
// "已生效" for an "in effect" state ("Y"), "已失效" for anything else.
std::string stateText(const std::string& applyState);
// Blue while in effect, red otherwise.
hv::Color stateColor(const std::string& applyState);
// The server's date text as "yyyy年MM月dd日"; empty when there is none.
std::string dayText(const std::string& serverDate);
}  // namespace PayListTexts
