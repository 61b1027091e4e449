/*
 * Drives a text field, and at the end a text view, through simulated typing, deletion, focus
 * changes and the return key, and checks what the delegate's answers let through. The fixture ties
 * one field to a delegate that both decides and records, and counts EditingChanged events. A test
 * sets the rules, acts, then reads the field, the log and the counter. Focus is shared between
 * fields, so tests that use a second field can watch it move, and teardown gives it up.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/foundation/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

using namespace hv;

namespace {

// The rules screens write: at most N UTF-16 units, digits only; records every ask.
struct RuleDelegate : TextFieldDelegate {
    // Zero means no limit: the length check is skipped for it.
    std::size_t maxLength = 0;
    bool digitsOnly = false;
    bool allowReturn = true;
    bool allowEnd = true;
    std::vector<std::string> log;
    std::vector<Range> ranges;

    bool shouldChangeCharactersInRange(TextField& f, Range r, const std::string& s) override {
        ranges.push_back(r);
        // The pattern also matches an empty string, so an edit that inserts nothing passes the
        // digits rule.
        if (digitsOnly && !std::regex_match(s, std::regex("[0-9]*"))) return false;
        // The length after the edit is the current length minus what is replaced plus what is
        // inserted. With a limit of 3 and "ab" held, an emoji gives 2 - 0 + 2 = 4 and is refused
        // whole.
        if (maxLength && Text::utf16Length(f.text()) - r.length + Text::utf16Length(s) > maxLength) return false;
        return true;
    }
    // Entries start with the placeholder, so two fields sharing this delegate can be told apart in
    // one log.
    bool textFieldShouldBeginEditing(TextField& f) override { log.push_back(f.placeholder() + " should-begin"); return true; }
    void textFieldDidBeginEditing(TextField& f) override { log.push_back(f.placeholder() + " did-begin"); }
    bool textFieldShouldEndEditing(TextField& f) override { log.push_back(f.placeholder() + " should-end"); return allowEnd; }
    void textFieldDidEndEditing(TextField& f) override { log.push_back(f.placeholder() + " did-end"); }
    bool textFieldShouldReturn(TextField& f) override { log.push_back(f.placeholder() + " return"); return allowReturn; }
};

struct TextFieldTest : ::testing::Test {
    std::shared_ptr<RuleDelegate> rules = std::make_shared<RuleDelegate>();
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
    int changes = 0;
    void SetUp() override {
        field->setDelegate(rules);
        field->addTarget(ControlEvent::EditingChanged, [this](Control&) { ++changes; });
    }
    void TearDown() override { field->forceResignFirstResponder(); }
};

}  // namespace

TEST_F(TextFieldTest, DelegateRulesDecideWhatTypingKeeps) {
    struct Case { std::size_t max; bool digits; std::string typed; std::string kept; };
    // Keys are judged one at a time, so a refused key does not stop the later ones. In
    // "138-0013-8000" the two dashes are dropped and the 11 digits left just fit the limit of 11.
    for (auto c : {Case{6, false, "12345678", "123456"}, Case{0, true, "1a2b3", "123"},
                   Case{11, true, "138-0013-8000", "13800138000"}, Case{3, false, "ab😀", "ab"}}) {
        SCOPED_TRACE(c.typed);
        field->setText("");
        rules->maxLength = c.max;
        rules->digitsOnly = c.digits;
        // Reset after setText, so an event raised there could not be counted as typing.
        changes = 0;
        field->typeText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(changes, int(Text::composedCharacters(c.kept).size()));  // one EditingChanged per kept key
    }
}

TEST_F(TextFieldTest, RangesAreUtf16AndDeleteRemovesAWholeEmoji) {
    field->setText("a😀");
    rules->ranges.clear();
    EXPECT_TRUE(field->insertText("b"));
    EXPECT_EQ(rules->ranges.back(), (Range{3, 0}));  // the emoji counts two units
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_TRUE(field->deleteBackward());
    // With "b" gone the text is three units long, and the emoji covers units 1 and 2. Both go in
    // one request, so no half of the pair can be left behind.
    EXPECT_EQ(rules->ranges.back(), (Range{1, 2}));
    EXPECT_EQ(field->text(), "a");

    field->setSelectedRange({0, 1});  // a selection is replaced as a whole
    field->insertText("xy");
    EXPECT_EQ(field->text(), "xy");
    // The caret lands behind the inserted text: start 0 plus two units.
    EXPECT_EQ(field->selectedRange(), (Range{2, 0}));

    field->setEnabled(false);
    EXPECT_FALSE(field->insertText("z"));
    EXPECT_EQ(field->text(), "xy");
}

TEST_F(TextFieldTest, FocusMovesInThePlatformOrderAndReturnResignsWhenListened) {
    auto other = std::make_shared<TextField>();
    other->setDelegate(rules);
    field->setPlaceholder("A");
    other->setPlaceholder("B");
    ASSERT_TRUE(field->becomeFirstResponder());
    // Drops the entries from A's own start, so the log below holds just the hand-over.
    rules->log.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    // B is asked before A is, and begins only after A has ended, so the two editing periods do not
    // overlap.
    EXPECT_EQ(rules->log, (std::vector<std::string>{"B should-begin", "A should-end", "A did-end", "B did-begin"}));

    // A field that refuses to end keeps the focus.
    rules->allowEnd = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_TRUE(other->isFirstResponder());
    rules->allowEnd = true;

    // Return without a DidEndOnExit listener keeps the keyboard; with one it resigns.
    EXPECT_TRUE(other->pressReturn());
    // pressReturn gave true although the focus stayed, so its result follows the delegate's answer
    // and not the loss of focus.
    EXPECT_TRUE(other->isFirstResponder());
    int exits = 0;
    other->addTarget(ControlEvent::EditingDidEndOnExit, [&](Control&) { ++exits; });
    rules->allowReturn = false;
    EXPECT_FALSE(other->pressReturn());
    // The delegate is asked before the exit event fires, so a refusal leaves the listener
    // uncalled.
    EXPECT_EQ(exits, 0);
    rules->allowReturn = true;
    EXPECT_TRUE(other->pressReturn());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(other->isFirstResponder());
}

TEST_F(TextFieldTest, AFieldThatTakesTheFocusBackWhileEndingKeepsItAlone) {
    // A form that sends the focus back to a field breaking its rule, from did-end.
    struct Reclaiming : TextFieldDelegate {
        std::shared_ptr<TextField> keep;
        void textFieldDidEndEditing(TextField& f) override {
            // Both fields share this delegate, hence the comparison by address. The focus is taken
            // back while the other field's becomeFirstResponder is still running.
            if (&f == keep.get()) keep->becomeFirstResponder();
        }
    };
    auto reclaiming = std::make_shared<Reclaiming>();
    auto other = std::make_shared<TextField>();
    reclaiming->keep = field;
    field->setDelegate(reclaiming);
    other->setDelegate(reclaiming);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The focus has to be looked at again after did-end: by then the first field holds it once
    // more, so this call must fail without starting to edit.
    EXPECT_FALSE(other->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(other->isEditing());  // never two fields editing at once
    // With the reclaiming delegate still set, a did-end during teardown would take the focus
    // straight back.
    field->setDelegate(rules);
}

TEST_F(TextFieldTest, SecureEntryShowsBulletsPerCharacter) {
    field->setSecureTextEntry(true);
    field->setText("pa😀");
    // The emoji is two UTF-16 units but one character, so four units show as three bullets.
    EXPECT_EQ(field->displayText(), "•••");
    EXPECT_EQ(field->text(), "pa😀");
}

TEST(TextViewEditing, ReturnGoesThroughTheDelegateAndDidChangeFollows) {
    struct NoNewline : TextViewDelegate {
        int changed = 0;
        // Refuses exactly the string that the return key inserts; letters pass.
        bool shouldChangeTextInRange(TextView&, Range, const std::string& s) override { return s != "\n"; }
        void textViewDidChange(TextView&) override { ++changed; }
    };
    auto d = std::make_shared<NoNewline>();
    auto tv = std::make_shared<TextView>(Rect(0, 0, 100, 50));
    tv->setDelegate(d);
    tv->typeText("hi");
    EXPECT_FALSE(tv->pressReturn());
    EXPECT_EQ(tv->text(), "hi");
    // One change for each letter of "hi"; the refused return adds none.
    EXPECT_EQ(d->changed, 2);
    tv->setEditable(false);
    EXPECT_FALSE(tv->insertText("x"));
    EXPECT_FALSE(tv->becomeFirstResponder());
}
