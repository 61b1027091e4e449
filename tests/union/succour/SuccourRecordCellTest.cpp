/*
 * Checks how one application record turns into progress steps, a row height and cell contents, and
 * how the policy texts of kinds 1 to 4 are measured and shown. Records are built from JSON,
 * SuccourRow::of measures them, and SuccourRecordCell::setRow shows the measured row. Expected
 * heights are exact sums, so a changed gap, font or label width fails here. The cell test is one
 * sequence: a single cell takes three rows in turn, and the later checks look for leftovers of the
 * earlier rows.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Record.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/bars/ProgressPoint.h"
#include "ui/bars/StageProgressBar.h"
#include "union/succour/AidPolicy.h"
#include "union/succour/AidPolicyPanel.h"
#include "union/succour/SuccourRecordCell.h"
#include "union/succour/SuccourRow.h"

namespace hv::test {
namespace {

// Entries in extra replace defaults of the same key and add new ones, so {"checkMoney", "8000.50"}
// wins over 3000. The defaults hold neither reason, so a test that needs one must pass it.
SuccourApplication aid(const std::string& kind, const std::string& state, Json extra = Json::object()) {
    Json record = {{"succourType", kind}, {"state", state},        {"applyNo", "A0001"}, {"applyEmpName", "王小明"},
                   {"empNo", "A0002"},    {"empName", "李美麗"},    {"checkMoney", "3000"},
                   {"applyDate", "2016-03-01T00:00:00"}};
    record.update(extra);
    return recordFromJson<SuccourApplication>(record);
}

// Joins the steps into one line such as "開立:3 簽核中:2", so a single comparison covers names, states,
// order and number of steps.
std::string stepsOf(const std::vector<ProgressBarModel>& steps) {
    std::string out;
    for (const auto& step : steps) out += (out.empty() ? "" : " ") + step.pointName + ":" + std::to_string(step.pointState);
    return out;
}

// 1 pending, 2 current, 3 passed, 4 rejected.
TEST(SuccourStepsTest, EachKindAndStateGivesItsSteps) {
    struct Case {
        const char* kind;
        const char* state;
        const char* steps;
    };
    // Kinds 1 and 2 have four steps, kinds 3 and 4 a fifth, 現金領取, before 結案. State X renames the
    // first step to 駁回 and leaves the rest pending; a state without a step of its own, such as 9,
    // leaves all of them pending.
    const Case cases[] = {
        {"2", "2", "開立:3 簽核中:3 經管結報中:2 結案:1"},
        {"1", "0", "開立:2 簽核中:1 經管結報中:1 結案:1"},
        {"1", "1", "開立:2 簽核中:1 經管結報中:1 結案:1"},
        {"1", "S", "開立:3 簽核中:2 經管結報中:1 結案:1"},
        {"1", "4", "開立:3 簽核中:3 經管結報中:3 結案:2"},
        // No cash step for the four-step kinds: nothing is under way.
        {"1", "3", "開立:1 簽核中:1 經管結報中:1 結案:1"},
        {"2", "X", "駁回:4 簽核中:1 經管結報中:1 結案:1"},
        {"4", "3", "開立:3 簽核中:3 經管結報中:3 現金領取:2 結案:1"},
        {"4", "4", "開立:3 簽核中:3 經管結報中:3 現金領取:3 結案:2"},
        {"3", "X", "駁回:4 簽核中:1 經管結報中:1 現金領取:1 結案:1"},
        {"3", "9", "開立:1 簽核中:1 經管結報中:1 現金領取:1 結案:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepsOf(SuccourRecordCell::progressSteps(aid(c.kind, c.state))), c.steps) << c.kind << c.state;
}

TEST(SuccourRowTest, HeightsReserveTheReasonForKindsOneAndThreeAndTheRejectionOnlyWhenRejected) {
    std::string chinese;
    for (int i = 0; i < 60; ++i) chinese += "醫";  // 60 full-width characters: several lines
    const double r = SuccourRow::textHeight(chinese);
    // Guards the cases below: were the long text one line of 21, they could not tell a measured
    // height from the one-line minimum.
    ASSERT_GT(r, 21);
    struct Case {
        SuccourApplication record;
        double height;
    };
    // A row is 182 high, and a reason block adds a gap of 8 plus its text, at least 21. One short
    // reason gives 182 + 8 + 21 = 211, a second one 29 more, and a long one 182 + 8 + r, written
    // here as r + 190. A rejected record keeps the 29 even when its reason is empty or absent.
    const Case cases[] = {
        {aid("2", "2"), 182},
        {aid("1", "0", {{"succourReason", "住院"}}), 211},
        {aid("3", "S", {{"succourReason", chinese}}), r + 190},
        {aid("2", "X", {{"rejectReason", ""}}), 211},
        {aid("2", "X"), 211},
        {aid("4", "X", {{"rejectReason", chinese}}), 182 + r + 8},
        {aid("1", "X", {{"succourReason", "住院"}, {"rejectReason", "材料不全"}}), 211 + 29},
        // A reason left on a record that is no longer rejected takes no room.
        {aid("2", "S", {{"rejectReason", "材料不全"}}), 182},
        // Measured in the width its label has (W - 92): 37 digits fit W - 84 but wrap here.
        {aid("1", "0", {{"succourReason", std::string(37, '7')}}), 34 + 190},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuccourRow::of(c.record).cellHeight, c.height) << recordToJson(c.record).dump();
}

// The three rows go from kind 1 rejected to kind 2 under way to kind 3 rejected, so the
// description and rejection blocks must both disappear and come back on the same cell.
TEST(SuccourRecordCellTest, ARowShowsItsRecordAndAReusedCellOnlyTheCurrentOne) {
    auto cell = std::make_shared<SuccourRecordCell>();
    cell->setRow(SuccourRow::of(aid("1", "X", {{"succourReason", "家中困難"}, {"rejectReason", "材料不全"}, {"checkMoney", "8000.50"}})));
    EXPECT_EQ(cell->applicantLabel()->text(), "A0001-王小明");
    EXPECT_EQ(cell->helpedLabel()->text(), "A0002-李美麗");
    EXPECT_EQ(cell->moneyLabel()->text(), "8000.50元");
    EXPECT_EQ(cell->dateLabel()->text(), "2016年03月01日");
    ASSERT_TRUE(cell->descriptionLabel());
    EXPECT_EQ(cell->descriptionLabel()->text(), "家中困難");
    EXPECT_FALSE(cell->rejectReasonLabel()->isHidden());
    EXPECT_EQ(cell->rejectReasonLabel()->text(), "材料不全");

    auto countBars = [&] {
        int bars = 0;
        // The comparison yields a bool that adds 1 for a bar and 0 for other views. A count above
        // 1 would mean that setRow left the previous row's bar in place.
        for (const auto& view : cell->contentView()->subviews()) bars += std::dynamic_pointer_cast<StageProgressBar>(view) != nullptr;
        return bars;
    };
    // This record still carries a rejectReason, but its state is S, so the labels must follow the
    // state and not the text. The unreadable date must clear the label, which held the first row's
    // date until now.
    cell->setRow(SuccourRow::of(aid("2", "S", {{"rejectReason", "材料不全"}, {"applyDate", "not a date"}})));
    EXPECT_TRUE(cell->rejectTitleLabel()->isHidden());
    EXPECT_TRUE(cell->rejectReasonLabel()->isHidden());
    EXPECT_FALSE(cell->descriptionLabel());
    EXPECT_EQ(cell->dateLabel()->text(), "");
    EXPECT_EQ(countBars(), 1);
    ASSERT_EQ(cell->progressBar()->points().size(), 4u);

    cell->setRow(SuccourRow::of(aid("3", "X", {{"succourReason", "探視"}})));
    EXPECT_FALSE(cell->rejectReasonLabel()->isHidden());
    // The labels return with empty text, in line with the 29 that the row height keeps for a
    // rejection without a reason.
    EXPECT_EQ(cell->rejectReasonLabel()->text(), "");
    EXPECT_EQ(countBars(), 1);
    EXPECT_EQ(cell->progressBar()->points().size(), 5u);
    std::vector<std::string> titles;
    for (const auto& view : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(view)) titles.push_back(label->text());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "慰問原因："), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "困難描述："), titles.end());
    // The bar sits under the blocks, inside the row.
    EXPECT_LE(cell->progressBar()->frame().maxY() + 8, SuccourRow::of(aid("3", "X", {{"succourReason", "探視"}})).cellHeight);
}

TEST(AidPolicyTest, EveryKindHasItsFourTextsWithRowsOfAtLeastOneLine) {
    const AidPolicy first = AidPolicy::ofKind("1");
    for (const char* kind : {"1", "2", "3", "4"}) {
        const AidPolicy policy = AidPolicy::ofKind(kind);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FALSE(policy.texts[i].empty()) << kind << i;
            EXPECT_GE(policy.rowHeights[i], 21) << kind << i;
        }
        // The smallest possible panel: 16 + 4 * 21 + 32 = 132, with four rows of one line each.
        EXPECT_GE(policy.panelHeight, 132);
        EXPECT_EQ(policy.texts[3], first.texts[3]) << kind;  // the note is the same for all
    }
    EXPECT_EQ(AidPolicy::ofKind("4").texts[1], "定额100元");
    const std::string documents = AidPolicy::ofKind("3").texts[2];
    // Four line breaks make five lines of documents.
    EXPECT_EQ(std::count(documents.begin(), documents.end(), '\n'), 4);
    EXPECT_NE(documents.find("2.必须正确打印发票名称，即："), std::string::npos);
    EXPECT_EQ(documents.find("{"), std::string::npos);
    // Heights follow the text: the six lines of kind 2's documents stand higher than kind 4's three.
    EXPECT_GT(AidPolicy::ofKind("2").rowHeights[2], AidPolicy::ofKind("4").rowHeights[2]);
    EXPECT_EQ(AidPolicy::ofKind("4").panelHeight,
              16 + AidPolicy::ofKind("4").rowHeights[0] + AidPolicy::ofKind("4").rowHeights[1] +
                  AidPolicy::ofKind("4").rowHeights[2] + AidPolicy::ofKind("4").rowHeights[3] + 32);
}

TEST(AidPolicyTest, TheNoteTitleHidesItsMiddleTwoCharacters) {
    auto panel = AidPolicyPanel::forKind("2");
    std::shared_ptr<Label> note;
    // The note title is recognised by its attributed text; if several labels had one, the last
    // would be taken.
    for (const auto& view : panel->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(view); label && label->attributedText()) note = label;
    ASSERT_TRUE(note);
    EXPECT_EQ(note->attributedText()->text(), "說一二明:");
    // Positions count characters, not UTF-8 bytes: 1 and 2 are 一 and 二, and 3 is the visible 明.
    // The clear characters still take up their width.
    EXPECT_EQ(note->attributedText()->attributesAt(1).color, Color::clear());
    EXPECT_EQ(note->attributedText()->attributesAt(2).color, Color::clear());
    EXPECT_NE(note->attributedText()->attributesAt(3).color, Color::clear());
    EXPECT_EQ(panel->frame().height(), AidPolicy::ofKind("2").panelHeight);
}

}  // namespace
}  // namespace hv::test
