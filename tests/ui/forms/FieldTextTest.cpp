#include <gtest/gtest.h>

#include "ui/forms/FieldChoices.h"
#include "ui/forms/FieldText.h"

namespace {

// A coded field whose table has not arrived shows and sends its code as it stands, and
// its text once the table is in.
TEST(FieldTextTest, ACodeIsShownAsItStandsUntilItsTableArrives) {
    auto choices = std::make_shared<FieldChoices>();
    FieldText text = FieldText::byCodeOrAsIs(choices);
    EXPECT_EQ(text.shown("03"), "03");
    EXPECT_EQ(text.server("03"), "03");
    choices->setRows({{"01", "漢族"}, {"03", "回族"}});
    EXPECT_EQ(text.shown("03"), "回族");
    EXPECT_EQ(text.server("回族"), "03");
    EXPECT_EQ(text.shown("99"), "99");
    EXPECT_EQ(text.shown(""), "");
    EXPECT_EQ(text.server(""), "");
}

}  // namespace
