#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewController.h"
#include "votes/records/PaperAnsReport.h"

// The report of one questionnaire: title, purpose, period and valid sheets, then a
// pie with its legend for each choice question (short answers have none). Asked for
// again each time the page is about to appear.
class QuestionResultsViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "questionResultsTVC";
    static constexpr const char* kReportOperation = "questionnaire_queryReport.action";
    static constexpr const char* kNobodyText = "親，還沒有人參加...";

    QuestionResultsViewController();

    // Set by the description page.
    std::string paperNo, paperTitle, paperTarget, paperStartTime, paperEndTime, paperReaders;
    hv::ImagePtr image;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryReport();

    const std::vector<PaperAnsReport>& allPaperAnsReports() const { return allPaperAnsReports_; }
    long long queCount() const { return queCount_; }
    double calTitle() const;
    double calOtherS() const;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 0.0; }

private:
    void reportArrived(const hv::Json& answer);

    std::vector<PaperAnsReport> allPaperAnsReports_;
    long long queCount_ = 0;
};
