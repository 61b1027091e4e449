#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
}  // namespace hv
class SalaryDelegate;
struct EmpSalaryDetails;

// The payslip sheet: one month's payslip as a fixed, ruled form of 25-point lines,
// the sign-off statement with the sign button, the calculation note, the anomaly
// hint and the contact link. Twenty-six captions are item buttons that ask the
// delegate for the details behind their amount. The sheet keeps no copy of the
// record and sends nothing; the host drives the sign button.
class Salary : public hv::View {
public:
    // Widths follow the main screen's width at build time, not the frame.
    explicit Salary(hv::Rect frame);
    const char* kind() const override { return "Salary"; }

    void reloadData(const EmpSalaryDetails& record);

    std::weak_ptr<SalaryDelegate> delegate;
    const std::shared_ptr<hv::Button>& signBtn() const { return signBtn_; }
    const std::shared_ptr<hv::Label>& descLabel() const { return descLabel_; }
    // A value label by its name ("workDays" ... "accountNo"); null for an unknown name.
    std::shared_ptr<hv::Label> valueLabel(const std::string& name) const;
    // An item button by its tag; null for an unknown tag.
    std::shared_ptr<hv::Button> itemButton(int tag) const;
    const std::shared_ptr<hv::Button>& contactLink() const { return telBtn_; }
    bool isCompact() const { return compact_; }

    void btnClick(const hv::Button& button);
    void telBtnClick();

private:
    void buildLines();
    void buildFooter();

    bool compact_ = false;
    double width_ = 0;
    std::map<std::string, std::shared_ptr<hv::Label>> values_;
    std::map<int, std::shared_ptr<hv::Button>> buttons_;
    std::shared_ptr<hv::Button> signBtn_, telBtn_;
    std::shared_ptr<hv::Label> descLabel_;
};
