/*
 * Collects a shop's callable numbers, shows them in an action sheet and opens the chosen one as a
 * telephone URL. numbersOf trims and filters the two stored fields, and offer gives the sheet a
 * handler that turns the tapped button back into a number and passes it through dialUrl.
 */
#include "mall/goods/ShopTelephone.h"

#include <algorithm>

#include "core/records/ShopInfo.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"

namespace {
std::string trimmedNumber(const std::string& text) {
    // A text of blanks alone comes back empty, which isDialString then rejects for having no
    // digit.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
}  // namespace

std::vector<std::string> ShopTelephone::numbersOf(const ShopInfo& shop) {
    std::vector<std::string> numbers;
    for (const std::string* raw : {&shop.telephone_1, &shop.telephone_2}) {
        std::string number = trimmedNumber(*raw);
        if (isDialString(number)) numbers.push_back(std::move(number));
    }
    return numbers;
}

bool ShopTelephone::isDialString(std::string_view number) {
    bool digit = false;
    for (char c : number) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '+' && c != '-' && c != ' ') return false;
    }
    return digit;
}

std::string ShopTelephone::dialUrl(std::string_view number) {
    if (!isDialString(number)) return {};
    std::string url = "tel://";
    std::copy_if(number.begin(), number.end(), std::back_inserter(url), [](char c) { return c != ' '; });
    return url;
}

std::shared_ptr<hv::ActionSheet> ShopTelephone::offer(const ShopInfo& shop, const std::shared_ptr<hv::View>& view) {
    auto numbers = numbersOf(shop);
    // The handler holds its own copy of the numbers, since it runs after this call has returned.
    auto sheet = std::make_shared<hv::ActionSheet>(
        kSheetTitle, "取消", "", numbers, [numbers](hv::ActionSheet& s, int index) {
            // If the first number is button 1, a tap on button 2 gives at = 1, the second number.
            const int at = index - s.firstOtherButtonIndex();
            if (index == s.cancelButtonIndex() || s.firstOtherButtonIndex() < 0 || at < 0 ||
                at >= static_cast<int>(numbers.size()))
                return;
            hv::Application::shared().openURL(dialUrl(numbers[static_cast<std::size_t>(at)]));
        });
    sheet->showInView(view);
    return sheet;
}
