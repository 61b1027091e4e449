#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewController.h"
#include "votes/records/PaperHeader.h"

namespace hv {
class Button;
class Label;
}  // namespace hv

// One vote paper before the user acts on it: title, purpose, type, department,
// participants, period and state, and one button that starts voting (a running
// paper not voted yet) or shows the results. A voted paper asks for its report at
// every appearance, to show the current participants.
class VoteDescriptionViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "votesDescTVC";
    static constexpr const char* kReportPath = "au/vote_queryReport.action";
    static constexpr int kResultsTag = 1111;
    static constexpr int kVoteTag = 2222;

    VoteDescriptionViewController();
    void setOnePaperHeader(PaperHeader paper) { onePaperHeader_ = std::move(paper); }
    const PaperHeader& onePaperHeader() const { return onePaperHeader_; }
    void setHasAnswer(bool hasAnswer) { hasAnswer_ = hasAnswer; }
    bool hasAnswer() const { return hasAnswer_; }
    void setImage(hv::ImagePtr image) { image_ = std::move(image); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryReport();
    void button1Click(int tag);

    // The description row's height for a purpose text.
    static double rowHeight(const std::string& target);
    // The section header: the paper's title, white and centred, as high as it needs.
    static hv::ViewPtr titleHeader(const std::string& title);
    static double titleHeaderHeight(const std::string& title);
    // A day of the period as "yyyy年MM月dd日"; empty for none.
    static std::string campusDay(const std::optional<hv::Date>& date);

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 1; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t) override;

    // What the cell shows now.
    std::shared_ptr<hv::Label> targetLabel, typeLabel, deptLabel, readersLabel, periodLabel, stateLabel;
    std::shared_ptr<hv::Button> button1;
    const std::string& paperStartTime() const { return paperStartTime_; }
    const std::string& paperEndTime() const { return paperEndTime_; }

private:
    void reportArrived(const hv::Json& answer);

    PaperHeader onePaperHeader_;
    bool hasAnswer_ = false;
    hv::ImagePtr image_;
    std::string paperStartTime_, paperEndTime_;
};
