/*
 * Checks the song form's targets cell, section header and contact row by themselves, with no form
 * controller and no server. The targets cell is driven through its two mode buttons while a
 * recording delegate notes what the cell reports; the header and contact row are compared with
 * fixed frames, colours and alignment.
 */
#include <gtest/gtest.h>

#include "campus/songs/ContactNumbersCell.h"
#include "campus/songs/SongRequestText.h"
#include "campus/songs/SongSectionHeader.h"
#include "campus/songs/SongTargetsCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/controls/TagsControl.h"

namespace {

// Keeps the count from each callback in order, so a test sees both how often the form was told and
// how many tags went each time.
class ModeChanges : public SongTargetsCellDelegate {
public:
    void clearTagWhenChangeMode(SongTargetsCell&, std::size_t cleared) override { calls.push_back(cleared); }
    std::vector<std::size_t> calls;
};

TEST(SongFormCellsTest, SwitchingTheTargetsModeDropsTheTagsAndTellsTheFormOnce) {
    hv::TableView table(hv::Rect(0, 0, 375, 600));
    auto cell = SongTargetsCell::sendToCellWithTableView(table);
    auto changes = std::make_shared<ModeChanges>();
    cell->setDelegate(changes);
    EXPECT_TRUE(cell->persons());
    EXPECT_EQ(cell->empOrApt->text(), "個人：");
    for (const char* tag : {"C0101-張一帆-資訊處", "C0102-張子涵-生產部", "C0103-張浩然-製造一處"}) cell->myTag->addTag(tag);

    struct Step {
        bool toPersons;
        std::vector<std::size_t> calls;
        const char* caption;
        const char* placeholder;
    };
    // The calls column is the whole log so far, not the calls of that step. It stays {3} in steps
    // two and three because no tags are left to clear.
    const std::vector<Step> steps = {
        {false, {3}, "部門：", "點擊查詢部門"},  // three person tags go, the form hears once
        {false, {3}, "部門：", "點擊查詢部門"},  // nothing held: nothing to tell
        {true, {3}, "個人：", "點擊查詢人員"},
    };
    for (const Step& step : steps) {
        cell->myTag->layoutIfNeeded();
        (step.toPersons ? cell->personalButton : cell->apartmentButton)
            ->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
        cell->myTag->layoutIfNeeded();
        EXPECT_EQ(changes->calls, step.calls);
        EXPECT_TRUE(cell->myTag->tags().empty());
        // The two states must differ, so exactly one button is selected after each press, also
        // when the same one is pressed twice.
        EXPECT_NE(cell->personalButton->isSelected(), cell->apartmentButton->isSelected());
        EXPECT_EQ(cell->persons(), step.toPersons);
        EXPECT_EQ(cell->empOrApt->text(), step.caption);
        EXPECT_EQ(cell->myTag->inputField()->placeholder(), step.placeholder);
    }
    // The chosen mode's own button still clears what was added since.
    cell->myTag->addTag("C0104-張欣怡-品質保證處");
    cell->personalBtn();
    // The cell was already in persons mode, yet the one tag added since is cleared and reported,
    // which extends the log from {3} to {3, 1}.
    EXPECT_EQ(changes->calls, (std::vector<std::size_t>{3, 1}));
    EXPECT_TRUE(cell->myTag->tags().empty());
}

TEST(SongFormCellsTest, TheSectionHeaderAndTheContactRowLayOutAsDrawn) {
    auto header = SongSectionHeader::make(hv::Rect(0, 0, 375, 40));
    EXPECT_EQ(header->image->frame(), hv::Rect(10, 12, 24, 24));
    EXPECT_EQ(header->contentLabel->frame(), hv::Rect(39, 12, 375, 24));
    // The line is inset 8 on both sides, 375 - 2 * 8 = 359, and ends at 38 + 2 = 40, the header's
    // bottom edge.
    EXPECT_EQ(header->lineView->frame(), hv::Rect(8, 38, 359, 2));
    EXPECT_EQ(header->contentLabel->textColor(), SongRequestText::pink());
    EXPECT_EQ(header->lineView->backgroundColor(), SongRequestText::pink());

    hv::TableView table(hv::Rect(0, 0, 375, 600));
    auto contact = ContactNumbersCell::personalContactNoCellWithTableView(table);
    EXPECT_EQ(contact->reuseIdentifier(), "PersonalNoID");
    EXPECT_EQ(contact->phoneNoF->textAlignment(), hv::TextAlignment::Right);
}

}  // namespace
