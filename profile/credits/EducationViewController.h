#pragma once
#include <memory>

#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

class EducationView;
class OfflineCover;

// The employee's education and training credits, read again on every appearance.
// Only the latest query's answer is shown: one started earlier and answered later
// is dropped.
class EducationViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "Education";
    static constexpr const char* kQueryPath = "au/employeeSearch_queryEducationScore.action";

    EducationViewController();
    ~EducationViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void queryData();

    const std::shared_ptr<EducationView>& eduView() const { return eduView_; }

private:
    void scoreArrived(unsigned query, const hv::Json& reply);

    std::shared_ptr<EducationView> eduView_;
    std::unique_ptr<OfflineCover> netView_;
    unsigned queries_ = 0;
};
