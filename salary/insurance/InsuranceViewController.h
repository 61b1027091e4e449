#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "salary/insurance/InsuranceDelegate.h"

class FlatSegmentedControl;
class InsuranceScrollView;

// The employee's five insurance accounts, one page each, switched by a segment bar
// or by swiping: figures, yearly payments, policy announcements and an outside link.
class InsuranceViewController : public hv::ViewController, public hv::ScrollViewDelegate, public InsuranceDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "Insurance";
    static constexpr const char* kPath = "au/employeeSearch_queryInsurance.action";
    static constexpr const char* kLoadingText = "努力加載中,請稍後...";
    // The insurance code of each page position.
    static constexpr std::array<const char*, 5> kCodes = {"A", "C", "B", "D", "F"};

    InsuranceViewController();
    ~InsuranceViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void refreshData();
    void pageChange();
    void scrollViewDidScroll(hv::ScrollView& scroll) override;
    void pushToAnnounceDetail(const std::string& code, hv::IndexPath path) override;

    std::shared_ptr<FlatSegmentedControl> segControl() const { return segControl_; }
    std::shared_ptr<hv::ScrollView> scrollView() const { return scrollView_; }
    // The page at a position (0 endowment, 1 unemployment, 2 accident, 3 medical, 4 fund).
    std::shared_ptr<InsuranceScrollView> page(std::size_t position) const { return pages_.at(position); }
    const hv::Json& policyDict() const { return policyDict_; }

private:
    void reloadPages();
    void insuranceArrived(const hv::Json& answer);

    std::shared_ptr<FlatSegmentedControl> segControl_;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::array<std::shared_ptr<InsuranceScrollView>, 5> pages_;
    hv::Json policyDict_ = hv::Json::object();
    std::shared_ptr<hv::ViewController> detail_;
};
