#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "salary/feedback/PayAnomalyPanelDelegate.h"
#include "core/records/ComplaintRecord.h"
#include "salary/sheet/SalaryDelegate.h"
#include "ui/bars/PeriodToolBar.h"

struct TableColumnDesc;

namespace hv {
class Button;
class Label;
class ScrollView;
class TapGestureRecognizer;
}  // namespace hv
class ExceptFeedbackTableView;
class Salary;
class PayAnomalyPanel;
struct EmpSalaryDetails;

// The payslip of one month at a time: the month bar over the months the server
// holds, the sheet, sign-off (also asked when leaving an unsigned latest payslip),
// the item details, the contact list, and the month's anomaly reports with the panel
// that files a new one.
class SalaryViewController : public hv::ViewController,
                             public PeriodToolBarDelegate,
                             public SalaryDelegate,
                             public PayAnomalyPanelDelegate,
                             public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "SalaryDetails";
    static constexpr const char* kStartDatePath = "au/employeeSearch_querySalaryInfoStartDate.action";
    static constexpr const char* kDetailPath = "au/employeeSearch_querySalaryDetailByEmpNoAndDate.action";
    static constexpr const char* kSignPath = "au/employeeSearch_signSalary.action";
    static constexpr const char* kComplaintsPath = "hr/wageInfo_queryComplaintsByMonth.action";
    static constexpr const char* kNoSalaryText = "親，您還沒有薪資信息，下月再來喲～";
    static constexpr const char* kSignQuestion = "以上數據如實發放，本人無異議：確認簽收";

    SalaryViewController();
    ~SalaryViewController() override;

    // The month on the sheet: signing and the item details use it.
    int currentYear = 0, currentMonth = 0;
    bool fromNeedToKnow = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void hvToolBar();
    void queryData(int year, int month);
    void signSalary();
    static void updateButtonStyle(hv::Button& button, const std::string& state);
    void leftBarItemClick();
    void popView();

    // PeriodToolBarDelegate
    void hvDateToolBarChange(PeriodToolBar& bar, int year, int month) override;
    void hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) override;
    // SalaryDelegate
    void btnClickWithMainCategoryNo(const std::optional<std::string>& mainCategoryNo,
                                    const std::string& navigationTitle, int type) override;
    void pushToContUs() override;
    // PayAnomalyPanelDelegate
    void cancelItemClick() override;
    void cancelProBtnClickSalaryExceptView() override;
    void viewShowMoveWithHeight(double height) override;
    void viewHiddenMoveWithHeight() override;
    void submitSuccess() override;
    void submitFailed(const hv::HttpError& error) override;
    // hv::TextFieldDelegate: the leave-message field opens the panel instead of editing.
    bool textFieldShouldBeginEditing(hv::TextField&) override;

    void queryExceptProject();
    void exceptProjectsArrived(const std::vector<TableColumnDesc>& entries);
    void queryComplaintsByMonth(int year, int month);
    void creatLeaveMsgView();
    void openPanel();
    void dismissMenu();

    // For the host screens and tests.
    int latestYear() const { return latestYear_; }
    int latestMonth() const { return latestMonth_; }
    long long salaryId() const { return salaryId_; }
    const std::optional<std::string>& signStatus() const { return signStatus_; }
    int exceptYear() const { return exceptYear_; }
    int exceptMonth() const { return exceptMonth_; }
    const std::shared_ptr<Salary>& sheet() const { return sheet_; }
    const std::shared_ptr<PeriodToolBar>& dateBar() const { return bar_; }
    const std::shared_ptr<hv::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ExceptFeedbackTableView>& feedbackList() const { return feedbackList_; }
    const std::shared_ptr<PayAnomalyPanel>& questView() const { return questView_; }
    const std::shared_ptr<hv::TextField>& leaveMsgField() const { return leaveMsgField_; }
    const std::shared_ptr<hv::View>& mask() const { return mask_; }
    const std::shared_ptr<hv::Label>& noSalaryLabel() const { return noSalaryLabel_; }

private:
    void applyMonthRange(const hv::Json& answer);
    void applyPayslip(int year, int month, const EmpSalaryDetails& record);
    void applyFailedPayslip(int year, int month);
    void showComplaints();
    void sendSign(int year, int month, long long salaryId, bool leaving);
    void askToSignBeforeLeaving();
    void placeMask();
    void movePanel(double panelY, double maskHeight, double maskOpacity);
    bool isLatest(int year, int month) const { return year == latestYear_ && month == latestMonth_; }
    bool showsLatest() const { return isLatest(currentYear, currentMonth); }

    int latestYear_ = 0, latestMonth_ = 0;
    // The payslip on the sheet, and the latest month's (which the leaving question signs).
    long long salaryId_ = 0, latestSalaryId_ = 0;
    std::optional<std::string> signStatus_;
    int exceptYear_ = 0, exceptMonth_ = 0;
    // The month of the last payslip request: only its reply may fill the sheet.
    int requestedYear_ = 0, requestedMonth_ = 0;
    bool panelRaised_ = false;
    // The month's reports as received; shown with the pay items known at the time.
    std::vector<ComplaintRecord> complaintRecords_;

    std::shared_ptr<PeriodToolBar> bar_;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::shared_ptr<Salary> sheet_;
    std::shared_ptr<hv::Label> noSalaryLabel_;
    std::shared_ptr<ExceptFeedbackTableView> feedbackList_;
    std::shared_ptr<PayAnomalyPanel> questView_;
    std::shared_ptr<hv::View> leaveMsgBar_;
    std::shared_ptr<hv::TextField> leaveMsgField_;
    std::shared_ptr<hv::View> mask_;
    std::shared_ptr<hv::TapGestureRecognizer> maskTap_;
    std::shared_ptr<hv::Button> questionButton_;
};
