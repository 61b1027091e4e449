#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {
class ActionSheet;
class View;
}  // namespace hv
struct ShopInfo;

// Calling a mall shop: the "撥打電話" sheet offers the shop's numbers and the chosen one
// is dialled through the system's URL opening. The shop, ware and order pages share it.
class ShopTelephone {
public:
    static constexpr const char* kSheetTitle = "撥打電話";

    // The shop's numbers a person may call, telephone_1 then telephone_2: each one the
    // shop has (a missing first does not hide the second) that is a dial string.
    static std::vector<std::string> numbersOf(const ShopInfo& shop);
    // Digits, "+", "-" and blanks only, with at least one digit: nothing else may reach
    // the dialler's URL.
    static bool isDialString(std::string_view number);
    // "tel://" with the number, blanks left out; empty for what is not a dial string.
    static std::string dialUrl(std::string_view number);
    // Shows the sheet over `view`; a chosen number is dialled, "取消" dials nothing.
    static std::shared_ptr<hv::ActionSheet> offer(const ShopInfo& shop, const std::shared_ptr<hv::View>& view);
};
