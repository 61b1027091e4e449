#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "salary/insurance/Insurance.h"

class InsuranceDelegate;
namespace hv {
class Button;
class Label;
class TextView;
}  // namespace hv

// One insurance account's page: its key figures and state, the amount paid per
// year, the policy announcements of that insurance and the link to the outside
// page. Three layouts: the page at position 0 or 4 takes the first, position 1 the
// second, positions 2 and 3 the third (no personal-account row).
class InsuranceScrollView : public hv::ScrollView, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kRemark = "備註：為保證數據準確性，系統只可查詢2015年1月起繳費記錄";
    static constexpr const char* kFundLinkTitle = "點此查詢公積金信息>>";
    static constexpr const char* kCardLinkTitle = "點此查詢社保卡製卡進度>>";
    // The two outside pages, opened in the system browser.
    static constexpr const char* kFundSiteUrl = "https://fund.example.org/";
    static constexpr const char* kCardStatusUrl = "https://si.example.org/guest/cardStatus.action";

    // The page for scroll position `position` (0 to 4) with `frame`.
    static std::shared_ptr<InsuranceScrollView> initWithFrame(hv::Rect frame, int position);
    InsuranceScrollView(hv::Rect frame, int layout);
    const char* kind() const override { return "InsuranceScrollView"; }

    void setInsurance(hv::Json insurance) { insurance_ = std::move(insurance); }
    void setInsurancePolicy(hv::Json policies) { insurancePolicy_ = std::move(policies); }
    void setInsuranceDelegate(std::weak_ptr<InsuranceDelegate> d) { insuranceDelegate_ = std::move(d); }
    // Fills the page from what it holds, for the insurance `code`.
    void reloadData(const std::string& code);
    void jumpToBrowser();

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForFooterInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    const std::string& tableViewTag() const { return tableViewTag_; }
    const std::vector<HtmlDoc>& insPolicyArr() const { return insPolicyArr_; }
    const std::vector<InsPayHistory>& payHistory() const { return payHistory_; }
    double viewHeight() const { return viewHeight_; }
    double tableViewHeight() const { return tableViewHeight_; }
    double stateHeight() const { return stateHeight_; }
    double remarkHeight() const { return remarkHeight_; }
    const std::shared_ptr<hv::Button>& linkButton() const { return linkButton_; }

    std::shared_ptr<hv::Label> insuranceNoLabel, firstDateLabel, totalPaidMonthLabel, personalSaveLabel,
        insuranceBaseNoLabel, monthlyPaidLabel, companyBearLabel, insuranceReasonLabel, hisTitle, hisYear, hisMoney,
        tempLabel;
    std::shared_ptr<hv::View> lineView, infoView;
    std::shared_ptr<hv::TextView> remarkTextView;
    std::shared_ptr<hv::TableView> detailTableView;

private:
    void layOut();

    hv::Json insurance_, insurancePolicy_;
    std::vector<HtmlDoc> insPolicyArr_;
    std::vector<InsPayHistory> payHistory_;
    std::string tableViewTag_;
    std::weak_ptr<InsuranceDelegate> insuranceDelegate_;
    std::string remark_;
    double remarkHeight_ = 0, viewHeight_ = 0, tableViewHeight_ = 0, stateHeight_ = 0;
    double infoBottom_ = 0;
    std::shared_ptr<hv::Button> linkButton_;
};
