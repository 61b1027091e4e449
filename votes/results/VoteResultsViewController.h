#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewController.h"
#include "votes/records/PaperAnsReport.h"

// The results of one vote: the title, purpose, period and number of valid votes,
// then each item with its bar. The report is asked for each time the screen is about
// to appear and replaces what was shown.
class VoteResultsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "votesResultsTVC";
    static constexpr const char* kReportPath = "au/vote_queryReport.action";
    static constexpr const char* kNoVotesText = "親，還沒有人參加，好桑心～";

    VoteResultsViewController();

    // Set by the description page.
    std::string paperNo, paperTitle, paperTarget, paperStartTime, paperEndTime, paperReaders;
    hv::ImagePtr image;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryReport();

    const std::vector<PaperAnsReport>& allPaperAnsReports() const { return allPaperAnsReports_; }
    long long maxNum() const { return maxNum_; }
    long long totalNum() const { return totalNum_; }

    static double calString(const std::string& text, bool isTitle);
    double calTitle() const;
    double calOtherS() const;
    static double itemRowHeight(const PaperAnsReport& row);

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 1.0; }

private:
    void reportArrived(const hv::Json& answer);
    void fillTitle(hv::TableViewCell& cell) const;
    void fillPaper(hv::TableViewCell& cell) const;
    void fillItem(hv::TableViewCell& cell, const PaperAnsReport& row) const;

    std::vector<PaperAnsReport> allPaperAnsReports_;
    long long maxNum_ = 0, totalNum_ = 0;
};
