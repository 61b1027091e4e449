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

// One questionnaire before or after it is answered: purpose, type, department,
// participants, period and state, with the way to its report and to answering (or
// to the answers given). An answered paper asks for its participants again at every
// appearance.
class QuestionnaireDescriptionViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "questionDescTVC";
    static constexpr const char* kReportOperation = "questionnaire_queryReport.action";

    QuestionnaireDescriptionViewController();
    void setOnePaperHeader(PaperHeader paper) { onePaperHeader_ = std::move(paper); }
    const PaperHeader& onePaperHeader() const { return onePaperHeader_; }
    void setHasAnswer(bool hasAnswer) { hasAnswer_ = hasAnswer; }
    bool hasAnswer() const { return hasAnswer_; }
    void setImage(hv::ImagePtr image) { image_ = std::move(image); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryReport();
    void button1Click();
    void button2Click();

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 1; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t) override;

    // What the row shows now; `button2` is null when only the report button shows.
    std::shared_ptr<hv::Label> typeLabel, deptLabel, readersLabel, periodLabel, stateLabel;
    std::shared_ptr<hv::Button> button1, button2;

private:
    void reportArrived(const hv::Json& answer);

    PaperHeader onePaperHeader_;
    bool hasAnswer_ = false;
    hv::ImagePtr image_;
    std::string paperStartTime_, paperEndTime_;
};
