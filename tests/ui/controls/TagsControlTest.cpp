/*
 * Exercises a control that stacks tags above a text field and grows to fit them. Tags come from
 * the constructor, from addTag or from words put into the field, and leave through their delete
 * buttons. A recording delegate notes which index was reported and how often a target search was
 * asked for. Positions change in a layout pass, so the tests run one before they read frames.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/controls/TagsControl.h"

namespace {

// The constructor's flag is what findsTargets answers, and it decides whether the field starts a
// search or accepts typing.
class TagsRecorder : public TagsControlDelegate {
public:
    explicit TagsRecorder(bool finds) : finds_(finds) {}
    void tagsControlTappedAtIndex(TagsControl&, std::size_t index) override { indices.push_back(index); }
    bool findsTargets() const override { return finds_; }
    void findTarget() override { ++finds; }
    std::vector<std::size_t> indices;
    int finds = 0;

private:
    bool finds_;
};

// Lays out once before returning, so frames can be read straight away.
std::shared_ptr<TagsControl> control(std::vector<std::string> tags = {}, TagsControl::Mode mode = TagsControl::Mode::Edit) {
    auto made = TagsControl::make(hv::Rect(10, 10, 200, 40), std::move(tags), mode);
    made->layoutIfNeeded();
    return made;
}

// Takes the first button inside the tag's view and returns null if there is none; an index past
// the last tag throws from at().
std::shared_ptr<hv::Button> deleteButton(const TagsControl& tags, std::size_t index) {
    for (const auto& sub : tags.tagSubviews().at(index)->subviews())
        if (auto button = std::dynamic_pointer_cast<hv::Button>(sub)) return button;
    return nullptr;
}

TEST(TagsControlTest, HoldsFiveTagsWithoutDuplicates) {
    auto tags = control();
    for (const char* tag : {"A0002-李美麗-資訊處", "A0003-陳志強-生產部", "A0002-李美麗-資訊處", "A0004-張淑芬-生產部",
                            "B3001-張專員-人力資源處", "B3002-劉專員-人力資源處", "A1002001-林怡君-資訊處"})
        tags->addTag(tag);
    // The repeated third entry is dropped without using up a place, so the sixth entry still fits
    // as the fifth tag and the seventh is refused.
    EXPECT_EQ(tags->tags(), (std::vector<std::string>{"A0002-李美麗-資訊處", "A0003-陳志強-生產部", "A0004-張淑芬-生產部",
                                                      "B3001-張專員-人力資源處", "B3002-劉專員-人力資源處"}));
    EXPECT_EQ(tags->tagSubviews().size(), 5u);
}

TEST(TagsControlTest, StacksTagsRightAlignedAboveTheFieldAndTakesTheirHeight) {
    auto tags = control({"甲", "乙乙", "一個很長很長很長很長很長很長很長很長很長很長的部門名稱"});
    const auto& views = tags->tagSubviews();
    ASSERT_EQ(views.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each tag row takes 34, so three rows end at 102, where the field starts.
        EXPECT_EQ(views[i]->frame().y(), 34.0 * double(i)) << i;
        EXPECT_EQ(views[i]->frame().maxX(), 200) << i;
    }
    // The long tag is cut: its view spans the whole width.
    EXPECT_EQ(views[2]->frame().width(), 200);
    EXPECT_EQ(tags->inputField()->frame().y(), 102);
    EXPECT_EQ(tags->lineLabel()->frame().y(), 132);
    EXPECT_EQ(tags->frame().height(), 136);
    EXPECT_EQ(tags->contentSize().height, 136);
}

TEST(TagsControlTest, DeletingATagTellsItsPlaceAndRestacksTheRest) {
    auto tags = control({"甲", "乙", "丙"});
    auto recorder = std::make_shared<TagsRecorder>(true);
    tags->setTapDelegate(recorder);
    deleteButton(*tags, 1)->sendActionsForControlEvents(hv::ControlEvent::TouchUpInside);
    // The remaining views move up in this pass; without it the frames below could still be the old
    // ones.
    tags->layoutIfNeeded();
    EXPECT_EQ(tags->tags(), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(recorder->indices, std::vector<std::size_t>{1});
    EXPECT_EQ(tags->tagSubviews()[1]->frame().y(), 34);
    // Two rows of 34 plus the 34 that the field and its line take.
    EXPECT_EQ(tags->frame().height(), 102);
}

TEST(TagsControlTest, ListModeTagsAreTappedThroughOneRecogniserEach) {
    auto tags = control({"甲", "乙"}, TagsControl::Mode::List);
    auto recorder = std::make_shared<TagsRecorder>(false);
    tags->setTapDelegate(recorder);
    // Repeated layouts must not add another recogniser to a tag, or one tap would be reported
    // several times.
    for (int i = 0; i < 3; ++i) {
        tags->setNeedsLayout();
        tags->layoutIfNeeded();
    }
    EXPECT_EQ(tags->inputField()->superview(), nullptr);
    // Two rows of 34 and nothing more, as list mode has no field.
    EXPECT_EQ(tags->frame().height(), 68);
    const auto& second = tags->tagSubviews()[1];
    ASSERT_EQ(second->gestureRecognizers().size(), 1u);
    second->gestureRecognizers()[0]->fireTap();
    EXPECT_EQ(recorder->indices, std::vector<std::size_t>{1});
}

TEST(TagsControlTest, TheFieldFindsTargetsOrTakesWordsAsTags) {
    auto finder = control();
    auto recorder = std::make_shared<TagsRecorder>(true);
    finder->setTapDelegate(recorder);
    // The field refuses focus and asks the delegate for a target instead, so it never enters
    // editing.
    EXPECT_FALSE(finder->inputField()->becomeFirstResponder());
    EXPECT_EQ(recorder->finds, 1);
    EXPECT_FALSE(finder->inputField()->isEditing());

    // No delegate is set on this one, so its field accepts text.
    auto typed = control();
    auto field = typed->inputField();
    struct Case {
        const char* paste;
        bool taken;
        std::vector<std::string> tags;
    };
    const std::vector<Case> cases = {
        {" ", false, {}},
        {"，", false, {}},
        {"李美麗", true, {}},
        {" 陳志強", true, {}},       // two words: typed text
        {" 張淑芬 王", false, {"李美麗"}},  // three or more: the first word becomes a tag
    };
    // The cases share one field and build on each other: after the fourth it holds two words, and
    // the fifth would add more. That paste is refused and the first word becomes a tag, while the
    // field keeps its text.
    for (const auto& c : cases) {
        const std::string before = field->text();
        EXPECT_EQ(field->insertText(c.paste), c.taken) << c.paste;
        if (!c.taken) EXPECT_EQ(field->text(), before) << c.paste;
        EXPECT_EQ(typed->tags(), c.tags) << c.paste;
    }
}

}  // namespace
