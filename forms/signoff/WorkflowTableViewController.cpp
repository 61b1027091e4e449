/*
 * Runs the sign-off screen in two modes chosen by signState_. In start mode it loads the process
 * model, lets the signer rows settle or delete steps, and posts the whole chain when the applicant
 * confirms; in view mode it loads an order's executed steps and shows them as a history.
 * modelsArray_ holds the complete chain and modelActorArray_ its signing steps; both share the
 * same step objects, so what a row settles is part of the body sent. starting_ blocks a second
 * start while one is under way. After a successful start the screen closes and its delegate gets a
 * status code.
 */
#include "forms/signoff/WorkflowTableViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "forms/signoff/WorkflowModel.h"
#include "forms/signoff/WorkflowTask.h"
#include "forms/signoff/WorkflowBaseInfoCell.h"
#include "forms/signoff/WorkflowNewDetailCell.h"
#include "forms/signoff/WorkflowNewDetailCellHeight.h"
#include "forms/signoff/WorkflowNoSignCell.h"
#include "forms/signoff/WorkflowTableViewControllerDelegate.h"
#include "forms/signoff/WorkflowVars.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr const char* kQuerying = "查詢中，請稍候...";
constexpr const char* kNoModel = "未獲取到簽核流程，暫不能發起簽核！";
constexpr const char* kStartRefused = "發起電子簽核失敗！";

// With no stored user an empty record is used; the request bodies then leave scopeCode out.
User currentUser() { return User::stored().value_or(User{}); }

// The status code a form gets back after a start; nothing for a form type the
// screen does not know.
std::optional<std::string> codeAfterStart(const std::string& whichPage) {
    if (whichPage == "UA") return "1";
    for (const char* code : {"LA", "GA", "CE", "SA", "M&B"})
        if (whichPage == code) return "S";
    return std::nullopt;
}
}  // namespace

WorkflowTableViewController::WorkflowTableViewController()
    : hv::TableViewController(hv::TableView::Style::Grouped) {}

void WorkflowTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    auto insets = tableView()->contentInset();
    insets.top = -35;
    tableView()->setContentInset(insets);
    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { viewTap(); }));
    // Touches still reach the views below, so the fields and the delete buttons in the rows keep
    // working beside this tap.
    tap->setCancelsTouchesInView(false);
    tableView()->addGestureRecognizer(tap);
    // The steps are read or filled in their fields: a tap on a row only ends the typing,
    // which the tap above does.
    tableView()->setAllowsSelection(false);
}

void WorkflowTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    if (signState_ == kStartMode) {
        setTitle("審核流程確認頁面");
        confirmItem_ = hv::BarButtonItem::withTitle(
            "確定", hv::BarButtonItem::Style::Plain,
            hv::guarded(this, [this](hv::BarButtonItem&) { rightBtnClick(); }));
        // The button is made anew at each appearance, so it has to take over the state of a start
        // that is still under way.
        confirmItem_->setEnabled(!starting_);
        navigationItem().setRightBarButtonItem(confirmItem_);
        // The query runs at each appearance, and its answer replaces the steps held so far.
        queryQelFormAndActor();
    } else if (signState_ == kViewMode) {
        setTitle("審核進度查看頁面");
        queryOrderById();
    }
}

void WorkflowTableViewController::viewTap() { view()->endEditing(true); }

hv::Json WorkflowTableViewController::setVars() const {
    return WorkflowVars{signNo_, cardExceptType_, isMoreOrEqual14_}.make(currentUser());
}

// ---- start mode ----

void WorkflowTableViewController::queryQelFormAndActor() {
    User user = currentUser();
    hv::Json body = hv::Json::object();
    if (!signNo_.empty()) body["formNo"] = signNo_;
    body["vars"] = setVars();
    if (!user.headSignDeptNo.empty()) body["scopeCode"] = user.headSignDeptNo;
    ServerRequest::post(kModelPath)
        .params(std::move(body))
        .busy(kQuerying)
        .loginOnExpiry()
        .send(this, &WorkflowTableViewController::modelLoaded);
}

void WorkflowTableViewController::modelLoaded(const hv::Json& answer) {
    // An answer that is not an object, or has no "modeles", gives no steps. modelLoaded_ is set
    // all the same; the empty signing list is then what stops the start in rightBtnClick.
    modelsArray_ = WorkflowModelChain::stepsFromJson(answer.is_object() ? answer.value("modeles", hv::Json()) : hv::Json());
    modelLoaded_ = true;
    signArrayWithArray();
    tableView()->reloadData();
}

void WorkflowTableViewController::signArrayWithArray() {
    // Has to run after each change of modelsArray_, before the table is reloaded: the row count
    // and the cells are taken from this list.
    modelActorArray_ = WorkflowModelChain::signArrayWithArray(modelsArray_);
}

void WorkflowTableViewController::deleteBtnClick(WorkflowNoSignCell& row) {
    if (row.model()) deletePointWithModel(row.model());
}

// The reference may be the row's own model, which the reload can replace, so step is not used
// after it. A step that cannot be removed leaves the lists and the table as they are.
void WorkflowTableViewController::deletePointWithModel(const WorkflowModelChain::Step& step) {
    if (!WorkflowModelChain::deletePointWithModel(modelsArray_, step)) return;
    signArrayWithArray();
    tableView()->reloadData();
}

void WorkflowTableViewController::alertViewShowWithStr(const std::string& modelName) {
    auto alert = std::make_shared<hv::AlertView>(
        modelName + "節點的簽核人為空或信息錯誤，不能進行簽核，請自己完善或聯繫人資完善資料！", "",
        std::weak_ptr<hv::AlertViewDelegate>(), "確定");
    alert->show();
}

hv::Json WorkflowTableViewController::startBody() const {
    User user = currentUser();
    hv::Json body = hv::Json::object();
    if (!signNo_.empty()) body["formNo"] = signNo_;
    if (!user.headSignDeptNo.empty()) body["scopeCode"] = user.headSignDeptNo;
    body["vars"] = setVars();
    if (applyHId_) body["userOrderId"] = *applyHId_;
    if (!formNo_.empty()) body["userOrderNo"] = formNo_;
    body["orderDescribe"] = "app";
    // All remaining steps are sent, not just the signing ones, so that the server gets the chain
    // with its links whole.
    body["modeles"] = WorkflowModelChain::modelesJson(modelsArray_);
    return body;
}

void WorkflowTableViewController::rightBtnClick() {
    if (starting_) return;
    // Comes before the checks because leaving a number field may empty the step's signers and
    // begin a look-up. A number typed but not yet answered therefore stops the start below as an
    // unsettled step.
    view()->endEditing(true);
    // Never start on a model that did not load or has nobody to sign.
    if (!modelLoaded_ || modelActorArray_.empty()) {
        MixUtil::showError(kNoModel);
        return;
    }
    if (auto step = WorkflowModelChain::firstUnsettledStep(modelActorArray_)) {
        alertViewShowWithStr(step->text(step->modelName));
        return;
    }
    // Set before sending, so that a second tap returns at the top. A failed or refused start
    // clears it again; after a successful one it stays set.
    starting_ = true;
    if (confirmItem_) confirmItem_->setEnabled(false);
    ServerRequest::post(kStartPath)
        .params(startBody())
        .send(this, &WorkflowTableViewController::started)
        .orElse(&WorkflowTableViewController::startFailed);
}

void WorkflowTableViewController::startFailed(const hv::HttpError& error) {
    starting_ = false;
    if (confirmItem_) confirmItem_->setEnabled(true);
    ErrorMessage::showError(error, true, this);
}

void WorkflowTableViewController::started(const hv::Json& answer) {
    // An answer that says the start was refused is a failure, whatever its status.
    if (!answer.is_object() || (answer.contains("success") && answer["success"] == false) ||
        (answer.contains("errormessage") && answer["errormessage"].is_string() &&
         !answer["errormessage"].get<std::string>().empty())) {
        // A non-empty "errormessage" is a refusal even beside "success": true, while an empty one
        // alone is not. With "success": false and an empty message the general text is shown, so
        // the applicant does not get a blank error.
        starting_ = false;
        if (confirmItem_) confirmItem_->setEnabled(true);
        std::string message = answer.is_object() && answer.contains("errormessage") && answer["errormessage"].is_string()
                                  ? answer["errormessage"].get<std::string>()
                                  : kStartRefused;
        MixUtil::showError(message.empty() ? kStartRefused : message);
        return;
    }
    auto code = codeAfterStart(whichPage_);
    if (!code) {
        // The process has started: "確定" stays off so that it is not started twice.
        HV_LOG("sign-off started for an unknown form type '" + whichPage_ + "'; the form is not told");
        MixUtil::showError("電子簽核已發起，表單類型未知：" + whichPage_);
        return;
    }
    // Popping can release the navigation stack's hold on this screen; keep holds it until the
    // method returns. The delegate is locked beforehand, and after the pop only local values are
    // used.
    auto keep = shared_from_this();
    auto delegate = delegate_.lock();
    started_ = true;
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    if (delegate) delegate->updateApplyStatus(*code);
}

// ---- view mode ----

void WorkflowTableViewController::queryOrderById() {
    hv::Json body = hv::Json::object();
    if (applyHId_) body["userOrderId"] = *applyHId_;
    ServerRequest::post(kOrderPath)
        .params(std::move(body))
        .busy(kQuerying)
        .loginOnExpiry()
        .send(this, &WorkflowTableViewController::orderLoaded);
}

// Tells whether the row before `point`, the place the task is about to take, is where the process
// was rejected. That is so when the task has no result, is not the current one ("2"), and the row
// before it says "N". With point 2 and "N" in row 1 the answer is row 1 with "X". The test for
// point >= 1 also keeps point - 1 from wrapping round at the first row.
std::optional<std::pair<std::size_t, std::string>> WorkflowTableViewController::signPointGetWithCurTask(
    const std::vector<std::shared_ptr<WorkflowNewDetailCellHeight>>& rows, const WorkflowTask& task, std::size_t point) {
    if (!task.signResult.empty() || task.taskStatus == "2") return std::nullopt;
    if (point >= 1 && point - 1 < rows.size() && rows[point - 1]->task() && rows[point - 1]->task()->signResult == "N")
        return std::make_pair(point - 1, std::string("X"));
    return std::nullopt;
}

void WorkflowTableViewController::orderLoaded(const hv::Json& answer) {
    wfTaskArray_.clear();
    const hv::Json taskes = answer.is_object() ? answer.value("taskes", hv::Json()) : hv::Json();
    for (auto& task : hv::recordsFromJson<WorkflowTask>(taskes)) {
        // Steps that are not signing steps are dropped before the position is taken, so "the row
        // before" means the signing step shown before.
        if (!WorkflowModel::isSigningType(task.modelType)) continue;
        // Like the steps of the start, an executed step keeps only its first link and first
        // signer.
        if (task.transitiones.size() > 1) task.transitiones.resize(1);
        if (task.actors.size() > 1) task.actors.resize(1);
        auto shared = std::make_shared<WorkflowTask>(std::move(task));
        std::size_t point = wfTaskArray_.size();
        // Rejection is only known once the next step is seen, so the earlier row, already stored
        // and measured, is changed afterwards. A rejected last step has no follower and keeps its
        // own status.
        if (auto mark = signPointGetWithCurTask(wfTaskArray_, *shared, point)) {
            auto& earlier = wfTaskArray_[mark->first];
            earlier->setCellState(mark->second);
            earlier->setTask(earlier->task());  // measured again for its new state
        }
        auto row = WorkflowNewDetailCellHeight::workflowDetailCellHeight();
        row->setCellState(shared->taskStatus);
        row->setTask(shared);
        wfTaskArray_.push_back(std::move(row));
    }
    tableView()->reloadData();
}

// ---- table ----

std::size_t WorkflowTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (section == 0) return 1;
    if (isStartMode()) return modelActorArray_.size();
    // A signState_ that is neither mode shows the base information row alone.
    return signState_ == kViewMode ? wfTaskArray_.size() : 0;
}

std::optional<double> WorkflowTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return WorkflowBaseInfoCell::kHeight;
    if (isStartMode()) return WorkflowNoSignCell::kHeight;
    if (path.row < wfTaskArray_.size()) return wfTaskArray_[path.row]->heightOfCell();
    // A row beyond the list gets the plain height instead of an out-of-range access.
    return WorkflowNewDetailCellHeight::kPlainHeight;
}

hv::TableViewCellPtr WorkflowTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0) {
        auto cell = WorkflowBaseInfoCell::workflowBaseInfoCellWithTableView(table);
        cell->fill(whichPage_, formNo_, formState_);
        return cell;
    }
    if (isStartMode()) {
        auto step = modelActorArray_.at(path.row);
        // The club's manager is the only signer of a club application's first step.
        if (whichPage_ == "UA" && path.row == 0 && wfModelActor_) step->settleSigner(*wfModelActor_);
        auto cell = WorkflowNoSignCell::workflowNoSignCellWithTableView(table);
        // The row keeps the delegate weakly, so screen and cells do not hold each other alive.
        cell->setDelegate(std::dynamic_pointer_cast<WorkflowNoSignCellDelegate>(shared_from_this()));
        // Set after the signer is settled above, because setModel reads the first signer while it
        // builds the row.
        cell->setModel(step);
        return cell;
    }
    auto cell = WorkflowNewDetailCell::WorkflowNewDetailCellWithTableView(table);
    // at() throws for a row outside the list, so the table has to be reloaded whenever
    // wfTaskArray_ changes, as orderLoaded does.
    cell->setCellHeight(wfTaskArray_.at(path.row));
    return cell;
}
