#pragma once
#include <optional>
#include <string>

// What the payslip sheet asks of its host.
class SalaryDelegate {
public:
    virtual ~SalaryDelegate() = default;
    // An item button was tapped: the pay category (none for the dormitory and meal
    // items), the details screen's title and the kind of details (1 to 8).
    virtual void btnClickWithMainCategoryNo(const std::optional<std::string>& mainCategoryNo,
                                            const std::string& navigationTitle, int type) = 0;
    // The contact link was tapped.
    virtual void pushToContUs() = 0;
};
