#pragma once
#include <array>
#include <memory>

#include "account/LoginGate.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class AidKindTable;
class FlatSegmentedControl;
struct AidKind;

// "困難幫扶": the member's own aid records in four tabs, one per kind of aid, each
// with the kind's policy and a link to all the kind's applications. Every showing asks
// for the records again; back from a kind's list the screen shows that kind's tab, and
// its own back button makes the next opening start on the first tab.
class HardshipAidViewController : public hv::ViewController, public hv::ScrollViewDelegate {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "diffHelpingVC";
    static constexpr const char* kRecordsPath = "party/succour_querySucApplyByEmp.action";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

    // The member's records of all four kinds.
    void querySucApplyByEmp();
    // Opens the list of all applications of a kind.
    void showAll(const AidKind& kind);

    const std::shared_ptr<FlatSegmentedControl>& tabs() const { return tabs_; }
    const std::shared_ptr<hv::ScrollView>& pages() const { return pages_; }
    AidKindTable& tab(std::size_t index) const { return *tables_.at(index); }

private:
    void recordsArrived(const hv::Json& answer);
    void tabChosen();
    void leave();

    std::shared_ptr<FlatSegmentedControl> tabs_;
    std::shared_ptr<hv::ScrollView> pages_;
    std::array<std::shared_ptr<AidKindTable>, 4> tables_;
    LoginGate loginGate_;
    // The kind (1 to 4) whose list was opened last, restored on coming back; 0: none.
    int kindBeforePush_ = 0;
};
