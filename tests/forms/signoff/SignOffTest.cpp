/*
 * Exercises the chain of sign-off steps on its own, then the screen that starts a sign-off or
 * shows its progress. The chain tests build steps from JSON and check how links are repaired on
 * removal and what goes back to the server. The screen tests set a reply with answer, open the
 * controller, let the request finish with settle, and read the requests back through sent. The
 * reply has to be set before open, because open itself settles the first load.
 */
#include "forms/signoff/WorkflowModel.h"
#include "forms/signoff/WorkflowTask.h"
#include "forms/signoff/WorkflowModelChain.h"
#include "forms/signoff/WorkflowNewDetailCellHeight.h"
#include "forms/signoff/WorkflowNoSignCell.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/signoff/WorkflowTableViewControllerDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/fields/FormTextField.h"

namespace hv::test {
namespace {

const char* kModel = "workflow/workFlow_queryFormModel.action";
const char* kStart = "workflow/workFlow_startProcessByFormNo.action";
const char* kOrder = "workflow/workFlow_queryOrderInfoByUserOrderId.action";
const char* kLookup = "hr/personalApply_queryPersonalInfoByEmpNo.action";

// Builds one step in the server's shape. The defaults give an optional step without signers, so a
// test spells out only what it is about; passing "N" for allowEmpty makes the step one that cannot
// be removed.
Json step(const std::string& no, const std::string& to, Json actors = Json::array(), const std::string& scope = "0",
          const std::string& allowEmpty = "Y", const std::string& type = "TaskModel") {
    return Json{{"modelNo", no},          {"modelName", "節點" + no}, {"modelType", type},
                {"signerScope", scope},   {"allowEmpty", allowEmpty},  {"transitiones", Json::array({{{"toTarget", to}}})},
                {"signActores", actors}};
}
Json actor(const std::string& no, const std::string& name) { return Json{{"actorEmpNo", no}, {"actorEmpName", name}}; }

// A step without a link gives "-", so a lost link shows up as a readable mismatch instead of an
// exception.
std::string target(const WorkflowModelChain::Step& s) { return s->nextModelNo().value_or("-"); }

TEST(WorkflowModelChain, RemovingAStepRelinksPastItAndNeverToTheFirstOrItself) {
    // A -> B -> C: removing B leaves A -> C.
    auto steps = WorkflowModelChain::stepsFromJson(Json::array({step("A", "B"), step("B", "C"), step("C", "end")}));
    // The vector is changed in place: B's own target, C, is handed to A before the size drops from
    // 3 to 2.
    ASSERT_TRUE(WorkflowModelChain::deletePointWithModel(steps, steps[1]));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(target(steps[0]), "C");

    // The first step goes when it is optional; a step whose successor is missing
    // leaves its predecessors pointing where it pointed, not at the first step.
    steps = WorkflowModelChain::stepsFromJson(Json::array({step("A", "B"), step("B", "Z"), step("C", "B")}));
    ASSERT_TRUE(WorkflowModelChain::deletePointWithModel(steps, steps[1]));
    EXPECT_EQ(target(steps[0]), "Z");
    // Index 1 is now C, which had pointed at B as well. Every step that pointed at the removed one
    // is relinked, not just the one before it, and Z is kept although no step has that number.
    EXPECT_EQ(target(steps[1]), "Z");
    // Nothing points at A, so its removal changes no link and leaves C alone.
    ASSERT_TRUE(WorkflowModelChain::deletePointWithModel(steps, steps[0]));
    EXPECT_EQ(steps.size(), 1u);

    // A step that points at itself relinks nobody; a required step stays.
    steps = WorkflowModelChain::stepsFromJson(Json::array({step("A", "B"), step("B", "B"), step("C", "end", {}, "0", "N")}));
    ASSERT_TRUE(WorkflowModelChain::deletePointWithModel(steps, steps[1]));
    // B's target was B itself, so A has nothing to inherit and keeps naming the removed step.
    EXPECT_EQ(target(steps[0]), "B");
    // After B is gone, index 1 is C, whose allowEmpty is "N"; the refusal is reported as false.
    EXPECT_FALSE(WorkflowModelChain::deletePointWithModel(steps, steps[1]));
    EXPECT_FALSE(WorkflowModelChain::searchPointWithModelNo(steps, "Q"));
}

TEST(WorkflowModelChain, ModelesKeepFirstLinkAndSignerAndWhatTheServerSent) {
    Json three = step("A", "B", Json::array({actor("1", "甲"), actor("2", "乙")}));
    three["transitiones"] = Json::array({{{"toTarget", "B"}}, {{"toTarget", "C"}}, {{"toTarget", "D"}}});
    three["createDate"] = "2016-11-28T08:00:00";
    three["modelOrder"] = 3;
    Json other{{"modelNo", "S"}, {"modelType", "StartModel"}, {"layout", ""}};
    auto steps = WorkflowModelChain::stepsFromJson(Json::array({three, other}));
    // Two steps go in, a TaskModel and a StartModel, and only one is kept for signing.
    EXPECT_EQ(WorkflowModelChain::signArrayWithArray(steps).size(), 1u);
    Json sent = WorkflowModelChain::modelesJson(steps);
    EXPECT_EQ(sent[0]["transitiones"], Json::array({{{"toTarget", "B"}}}));
    EXPECT_EQ(sent[0]["signActores"], Json::array({actor("1", "甲")}));
    EXPECT_EQ(sent[0]["createDate"], "2016-11-28T08:00:00");
    EXPECT_EQ(sent[0]["modelOrder"], 3);
    EXPECT_FALSE(sent[0].contains("modelId"));  // not invented
    EXPECT_EQ(sent[1]["layout"], "");            // an empty text sent back as it came
    // This step came without signActores and still goes out with an empty array, whereas a missing
    // modelId is left out.
    EXPECT_EQ(sent[1]["signActores"], Json::array());
    // The held step still has both candidates.
    EXPECT_EQ(steps[0]->actorCount(), 2u);
}

// Records each code in order, so a test can check both the value and how often the screen reported
// it.
struct Delegate : WorkflowTableViewControllerDelegate {
    std::vector<std::string> codes;
    void updateApplyStatus(const std::string& code) override { codes.push_back(code); }
};

// Logs in and opens the sign-off screen for each test. The delegate and the window are kept here
// so they can still be inspected after the screen has closed itself.
class SignOffTest : public AppFixture {
protected:
    void SetUp() override {
        // These extra login values come back in the model request: headSignDeptNo as scopeCode,
        // sighLevel as level, and the other two under their own names inside vars.
        loginAs("A0001", "test-token",
                Json{{"headSignDeptNo", "D100"}, {"sighLevel", "3"}, {"signDeptLevels", "L2"}, {"infolongevity", 4}});
    }
    // Opens the screen in the given mode and returns it with its first load finished. The defaults
    // suit the start test, so most callers pass only the mode.
    std::shared_ptr<WorkflowTableViewController> open(const std::string& mode, const std::string& signNo = "HRM002-VLHB",
                                                      const std::string& whichPage = "CE") {
        auto vc = std::dynamic_pointer_cast<WorkflowTableViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("workflowTVC"));
        // Everything is set before the push, because showing the screen sends a request built from
        // these values; set later, they would miss it.
        vc->setSignState(mode);
        vc->setSignNo(signNo);
        vc->setWhichPage(whichPage);
        vc->setFormNo("CE001");
        vc->setApplyHId(42);
        vc->setFormState("開立");
        vc->setCardExceptType("T1");
        vc->setDelegate(delegate);
        auto base = std::make_shared<ViewController>();
        window = show(base);
        base->navigationController()->pushViewController(vc, false);
        settle();
        return vc;
    }
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<Window> window;
};

TEST_F(SignOffTest, StartChecksEachStepThenSendsTheSettledModelAndClosesWithTheCode) {
    // The three steps cover the three cases: A has its one signer, B has two candidates to choose
    // from, and C has none and needs a lookup by number.
    answer(kModel, Json{{"modeles", Json::array({step("A", "B", Json::array({actor("B1", "王")})),
                                                 step("B", "C", Json::array({actor("B2", "李"), actor("B3", "陳")}), "3"),
                                                 step("C", "end", Json::array(), "1")})}});
    auto vc = open(WorkflowTableViewController::kStartMode);
    EXPECT_EQ(vc->title(), "審核流程確認頁面");
    auto asked = sent(kModel);
    ASSERT_EQ(asked.size(), 1u);
    // The request's formNo carries the value given to setSignNo, not the one given to setFormNo;
    // the latter goes out as userOrderNo when the process starts. The card type T1 becomes
    // vars.type.
    EXPECT_EQ(asked[0].json(), (Json{{"formNo", "HRM002-VLHB"},
                                     {"vars", {{"level", "3"}, {"signDeptLevels", "L2"}, {"type", "T1"}, {"infolongevity", 4}}},
                                     {"scopeCode", "D100"}}));
    ASSERT_EQ(vc->modelActorArray().size(), 3u);
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // steps to read or fill in

    // Two candidates on step B: the alert names it and nothing is sent.
    vc->rightBtnClick();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    // C has no signer either, yet the single alert names B: the check goes through the steps in
    // order and stops at the first one that is not settled. The word 節點 appears twice because the
    // step's name already holds it.
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(),
              "節點B節點的簽核人為空或信息錯誤，不能進行簽核，請自己完善或聯繫人資完善資料！");
    AlertView::dismissAllForTesting();

    // Pick the second candidate of B; look C's signer up by number.
    auto table = vc->tableView();
    // The steps' rows are in section 1, in the same order as modelActorArray, so row 1 is step B.
    auto rowB = std::dynamic_pointer_cast<WorkflowNoSignCell>(table->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(rowB && rowB->chooseTxtField());
    // Each step's field goes by the step's name, as a person reads the row.
    ASSERT_TRUE(driver().tap("節點B").ok) << driver().screen();
    ASSERT_TRUE(driver().pickShown("節點B", "陳").ok) << driver().screen();  // the wheel offers both candidates
    rowB->pickerDone();  // the sheet's own "確定" (the bar's starts the process)
    EXPECT_EQ(rowB->chooseTxtField()->text(), "陳");
    // The choice narrows the held step from two candidates to the chosen one, which is what lets B
    // pass the check on the next press.
    EXPECT_EQ(vc->modelActorArray()[1]->actorCount(), 1u);
    EXPECT_EQ(*vc->modelActorArray()[1]->firstActor()->actorEmpName, "陳");

    answer(kLookup, Json{{"emp", {{"empNo", "B4001"}, {"empName", "張"}, {"mailAddress", "z@x"}}}});
    auto rowC = std::dynamic_pointer_cast<WorkflowNoSignCell>(table->cellForRowAtIndexPath({1, 2}));
    ASSERT_TRUE(rowC && rowC->txtField());
    ASSERT_TRUE(driver().type("節點C", "  b4001 ").ok) << driver().screen();
    rowC->txtField()->resignFirstResponder();
    // Leaving the field trims and upper-cases the input, "  b4001 " becoming "B4001". This is read
    // before settle, while the reply is still pending; afterwards the field shows the name found
    // instead.
    EXPECT_EQ(rowC->txtField()->text(), "B4001");
    settle();
    EXPECT_EQ(sent(kLookup).back().json(), (Json{{"empNo", "B4001"}}));
    EXPECT_EQ(rowC->txtField()->text(), "張");
    EXPECT_EQ(rowC->txtField()->rightImgName(), "check16");

    // A failed start re-enables "確定"; the second sends the same model.
    answer(kStart, Json{{"errormessage", "忙"}}, 551);
    vc->rightBtnClick();
    // Read before settle, while the request is under way: the button stays disabled until the
    // reply, so a second press cannot start the process twice.
    EXPECT_FALSE(vc->confirmItem()->isEnabled());
    settle();
    EXPECT_TRUE(vc->confirmItem()->isEnabled());
    answer(kStart, Json{{"success", true}});
    vc->rightBtnClick();
    settle();
    auto starts = sent(kStart);
    ASSERT_EQ(starts.size(), 2u);
    // Equal bodies show that the failed attempt left the chosen signers and the rest of the model
    // untouched.
    EXPECT_EQ(starts[0].json(), starts[1].json());
    Json body = starts[1].json().value();
    EXPECT_EQ(body["userOrderId"], 42);
    EXPECT_EQ(body["userOrderNo"], "CE001");
    EXPECT_EQ(body["orderDescribe"], "app");
    // Only the chosen candidate is sent for B, and C carries the number typed in, although its
    // field now shows a name.
    EXPECT_EQ(body["modeles"][1]["signActores"], Json::array({actor("B3", "陳")}));
    EXPECT_EQ(body["modeles"][2]["signActores"][0]["actorEmpNo"], "B4001");
    // Two starts were sent but one code was reported, so the delegate hears of the successful one
    // only.
    EXPECT_EQ(delegate->codes, std::vector<std::string>{"S"});
    EXPECT_NE(window->topViewController(), vc.get());
}

TEST_F(SignOffTest, NoStartWithoutALoadedModelAndANamelessLookupLeavesNoSigner) {
    answer(kModel, Json::object(), 500);
    auto vc = open(WorkflowTableViewController::kStartMode);
    // With the model request failed there are no steps to send, so the press must not start
    // anything.
    vc->rightBtnClick();
    settle();
    EXPECT_TRUE(sent(kStart).empty());

    answer(kModel, Json{{"modeles", Json::array({step("A", "end", Json::array({actor("B1", "王")}), "2")})}});
    // Appearing again asks for the model once more, which stands in for the user coming back to
    // the screen after the failure.
    vc->viewWillAppear(false);
    settle();
    auto row = std::dynamic_pointer_cast<WorkflowNoSignCell>(vc->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(row && row->txtField());
    // With scope "2" the signer from the server is already in a field that can be edited, so the
    // test can replace a valid signer.
    EXPECT_EQ(row->txtField()->text(), "王");
    // The reply has a number but no empName. It arrives normally, yet it counts as a failed
    // lookup.
    answer(kLookup, Json{{"emp", {{"empNo", "X9"}}}});
    driver().clear(row->txtField());
    driver().type(row->txtField(), "x9");
    row->txtField()->resignFirstResponder();
    settle();
    EXPECT_EQ(row->txtField()->rightImgName(), "wrong16");
    // The count falls from 1 to 0. If the old signer stayed, the form would go to a person the
    // field no longer shows.
    EXPECT_EQ(vc->modelActorArray()[0]->actorCount(), 0u);  // the earlier signer is not sent
    vc->rightBtnClick();
    // With its signer gone, the step fails the same check as an unfilled one, so the press raises
    // an alert and sends no start.
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
    AlertView::dismissAllForTesting();
    settle();
    EXPECT_TRUE(sent(kStart).empty());
}

TEST_F(SignOffTest, HistoryMarksTheRejectedStepAndMeasuresRows) {
    // Five tasks give three rows. The StartModel entry and the one typed "taskmodel" get none, so
    // the type is matched with its exact case.
    answer(kOrder, Json{{"taskes", Json::array({
                                       {{"modelType", "StartModel"}, {"taskStatus", "3"}},
                                       {{"modelType", "TaskModel"}, {"taskStatus", "3"}, {"signResult", "Y"}, {"operateEmpName", "王"}},
                                       {{"modelType", "taskmodel"}, {"taskStatus", "3"}},
                                       {{"modelType", "TaskModel"}, {"taskStatus", "3"}, {"signResult", "N"}, {"operateEmpName", "李"},
                                        {"auditMsg", "補充"}},
                                       {{"modelType", "CustomModel"}, {"taskStatus", "1"}, {"actors", Json::array({{{"empName", "甲"}}, {{"empName", "乙"}}})}},
                                   })}});
    auto vc = open(WorkflowTableViewController::kViewMode);
    EXPECT_EQ(vc->title(), "審核進度查看頁面");
    EXPECT_EQ(sent(kOrder).at(0).json(), (Json{{"userOrderId", 42}}));
    const auto& rows = vc->wfTaskArray();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->cellState(), "3");
    EXPECT_EQ(rows[0]->heightOfCell(), 72);
    // Both finished steps have taskStatus "3"; signResult "N" turns the second into "X", while "Y"
    // leaves the first at "3".
    EXPECT_EQ(rows[1]->cellState(), "X");
    // The audit message is what sets this row apart in height from the signed one: it adds 31,
    // giving 103 instead of 72.
    EXPECT_EQ(rows[1]->heightOfCell(), 72 + 21 + 10);
    EXPECT_EQ(rows[2]->cellState(), "1");
    EXPECT_EQ(rows[2]->heightOfCell(), 41);
    // The task came with two actors and keeps one.
    EXPECT_EQ(rows[2]->task()->actors.size(), 1u);
}

// The screen's line that shows `text`; empty when none does.
std::string lineShowing(const std::string& screen, const std::string& text) {
    std::istringstream lines(screen);
    // The first match wins, so the text looked for should be specific enough not to turn up on an
    // earlier line.
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) return line;
    return {};
}

// Colours aside, each history row says where its step stands: signed, rejected there,
// waiting for its signer now, or not come to yet.
TEST_F(SignOffTest, HistorySaysWhichStepIsDoneWhichWaitsAndWhichIsToCome) {
    auto task = [](const char* status, const char* signer, const char* name, const char* result = "") {
        // Without a result the task looks like one nobody has handled: signResult, operateEmpName
        // and finishTime are left out altogether. With one, the listed actor is also the person
        // who acted.
        Json t{{"modelType", "TaskModel"}, {"taskStatus", status}, {"displayName", name},
               {"actors", Json::array({{{"empName", signer}}})}};
        if (*result) {
            t["signResult"] = result;
            t["operateEmpName"] = signer;
            t["finishTime"] = "2016-11-28T09:30:00";
        }
        return t;
    };
    // It leads both orders as the server's list would, but no line is expected for it.
    const Json start{{"modelType", "StartModel"}, {"taskStatus", "3"}};
    const struct Order {
        const char* name;
        Json taskes;
        // The first text finds the line and the second is the whole line expected, so a missing
        // time or an extra part fails too. Status "3" reads as signed, or as rejected there with
        // "N"; "2" is waiting now and "1" is still to come. The T in the finish time is shown as a
        // space.
        std::vector<std::pair<std::string, std::string>> lines;  // signer line, where it stands
    } orders[] = {
        {"in sign-off",
         Json::array({start, task("3", "王課長", "課級主管", "Y"), task("2", "陳經理", "部級主管"),
                      task("1", "張專員", "人資確認")}),
         {{"王課長 [課級主管]", "已簽核 · 簽核人: · 王課長 [課級主管] · 通過 · 時間: · 2016-11-28 09:30:00"},
          {"陳經理 [部級主管]", "當前待簽核 · 簽核人: · 陳經理 [部級主管]"},
          {"張專員 [人資確認]", "尚未輪到 · 簽核人: · 張專員 [人資確認]"}}},
        {"rejected",
         Json::array({start, task("3", "王課長", "課級主管", "Y"), task("3", "陳經理", "部級主管", "N"),
                      task("1", "張專員", "人資確認")}),
         {{"王課長 [課級主管]", "已簽核 · 簽核人: · 王課長 [課級主管] · 通過 · 時間: · 2016-11-28 09:30:00"},
          {"陳經理 [部級主管]", "在此駁回 · 簽核人: · 陳經理 [部級主管] · 駁回 · 時間: · 2016-11-28 09:30:00"},
          {"張專員 [人資確認]", "尚未輪到 · 簽核人: · 張專員 [人資確認]"}}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        // The reply is replaced before each open, so each pass loads its own order into a new
        // screen.
        answer(kOrder, Json{{"taskes", order.taskes}});
        open(WorkflowTableViewController::kViewMode);
        const std::string screen = driver().screen();
        for (const auto& [signer, shown] : order.lines) EXPECT_EQ(lineShowing(screen, signer), shown) << screen;
    }
}

}  // namespace
}  // namespace hv::test
