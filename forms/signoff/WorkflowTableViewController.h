/*
 * Declares the table screen that either starts a sign-off process or shows one that is under way,
 * the choice resting on the sign state text its caller sets. The caller stores its inputs through
 * the plain setters first and pushes the screen afterwards. Steps of the process model and rows of
 * executed tasks are held in separate vectors, which the table callbacks serve as two sections. A
 * started process reaches the form in two ways: through the weakly held delegate and through
 * processStarted().
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/signoff/WorkflowModelActor.h"
#include "forms/signoff/WorkflowModelChain.h"
#include "forms/signoff/WorkflowNoSignCellDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewController.h"

// Forward declarations are enough here, because this header uses these types only through smart
// pointers and references. Code that reads their members has to include the full headers.
class WorkflowNewDetailCellHeight;
class WorkflowTableViewControllerDelegate;
struct WorkflowTask;
namespace hv {
class BarButtonItem;
struct HttpError;
}  // namespace hv

// The electronic sign-off screen. In start mode ("未簽核") it loads the process model
// of the form type, lets the applicant settle one signer per signing step or remove
// optional steps, and starts the process on "確定"; in view mode ("簽核中") it shows the
// steps the started process has executed. A header row names the form in both.
class WorkflowTableViewController : public hv::TableViewController, public WorkflowNoSignCellDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "workflowTVC";
    // Both mode texts are compared by value, so they serve as keys as well as words. The
    // application form passes one of them to setSignState before it pushes the screen.
    static constexpr const char* kStartMode = "未簽核";
    static constexpr const char* kViewMode = "簽核中";
    static constexpr const char* kModelPath = "workflow/workFlow_queryFormModel.action";
    static constexpr const char* kStartPath = "workflow/workFlow_startProcessByFormNo.action";
    static constexpr const char* kOrderPath = "workflow/workFlow_queryOrderInfoByUserOrderId.action";

    WorkflowTableViewController();

    // ---- inputs, set by the form before the screen is shown ----
    void setSignNo(std::string v) { signNo_ = std::move(v); }
    void setFormNo(std::string v) { formNo_ = std::move(v); }
    void setSignState(std::string v) { signState_ = std::move(v); }
    // An empty optional stays distinct from an id of 0.
    void setApplyHId(std::optional<long long> v) { applyHId_ = v; }
    void setApplyEmpNo(std::string v) { applyEmpNo_ = std::move(v); }
    void setWhichPage(std::string v) { whichPage_ = std::move(v); }
    void setFormState(std::string v) { formState_ = std::move(v); }
    void setCardExceptType(std::string v) { cardExceptType_ = std::move(v); }
    // Kept as text, not as a flag. WorkflowVars has a field of the same name, which it sends for
    // HRM003-VLHB alone and leaves out when it is empty.
    void setIsMoreOrEqual14(std::string v) { isMoreOrEqual14_ = std::move(v); }
    void setWfModelActor(std::optional<WorkflowModelActor> v) { wfModelActor_ = std::move(v); }
    // Held weakly, as the form holds this screen weakly in turn, so neither keeps the other alive.
    void setDelegate(std::weak_ptr<WorkflowTableViewControllerDelegate> d) { delegate_ = std::move(d); }
    const std::string& signNo() const { return signNo_; }
    const std::string& formNo() const { return formNo_; }
    const std::string& signState() const { return signState_; }
    std::optional<long long> applyHId() const { return applyHId_; }
    const std::string& applyEmpNo() const { return applyEmpNo_; }
    const std::string& whichPage() const { return whichPage_; }
    const std::string& formState() const { return formState_; }
    const std::string& cardExceptType() const { return cardExceptType_; }
    const std::string& isMoreOrEqual14() const { return isMoreOrEqual14_; }
    // Null when no delegate was set or the form is already gone, so test the result before calling
    // it.
    std::shared_ptr<WorkflowTableViewControllerDelegate> delegate() const { return delegate_.lock(); }

    // ---- state ----
    const std::vector<WorkflowModelChain::Step>& modelsArray() const { return modelsArray_; }
    // The accessors return references to the live vectors; an iterator taken from one does not
    // outlast an operation that changes it.
    const std::vector<WorkflowModelChain::Step>& modelActorArray() const { return modelActorArray_; }
    const std::vector<std::shared_ptr<WorkflowNewDetailCellHeight>>& wfTaskArray() const { return wfTaskArray_; }
    const std::shared_ptr<hv::BarButtonItem>& confirmItem() const { return confirmItem_; }

    // ---- operations ----
    hv::Json setVars() const;
    void queryQelFormAndActor();
    void signArrayWithArray();
    void deletePointWithModel(const WorkflowModelChain::Step& step);
    void rightBtnClick();
    void alertViewShowWithStr(const std::string& modelName);
    void queryOrderById();
    // The row-state rule: (row, state) for an earlier row, or nothing.
    static std::optional<std::pair<std::size_t, std::string>> signPointGetWithCurTask(
        const std::vector<std::shared_ptr<WorkflowNewDetailCellHeight>>& rows, const WorkflowTask& task, std::size_t point);
    void viewTap();

    // WorkflowNoSignCellDelegate
    void deleteBtnClick(WorkflowNoSignCell& row) override;

    // hv::ViewController
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The process has started: the form below closes as this screen does.
    bool processStarted() const { return started_; }

    // Table
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    // Two sections are reported above, so section is 0 or 1 here.
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

private:
    // An exact comparison: an empty or unknown state text counts as not being start mode.
    bool isStartMode() const { return signState_ == kStartMode; }
    void modelLoaded(const hv::Json& answer);
    void orderLoaded(const hv::Json& answer);
    void started(const hv::Json& answer);
    void startFailed(const hv::HttpError& error);
    hv::Json startBody() const;

    // A text that was not set is empty, whereas the id and the actor below use an empty optional
    // for that.
    std::string signNo_, formNo_, signState_, applyEmpNo_, whichPage_, formState_, cardExceptType_, isMoreOrEqual14_;
    std::optional<long long> applyHId_;
    std::optional<WorkflowModelActor> wfModelActor_;
    std::weak_ptr<WorkflowTableViewControllerDelegate> delegate_;

    std::vector<WorkflowModelChain::Step> modelsArray_, modelActorArray_;
    // Copying this vector copies pointers, not rows, so a change made through one copy shows in
    // the other.
    std::vector<std::shared_ptr<WorkflowNewDetailCellHeight>> wfTaskArray_;
    std::shared_ptr<hv::BarButtonItem> confirmItem_;
    bool modelLoaded_ = false;
    bool starting_ = false;
    // Read by the application form when it appears again: while this is true the form skips
    // refilling itself, since it is about to close.
    bool started_ = false;
};
