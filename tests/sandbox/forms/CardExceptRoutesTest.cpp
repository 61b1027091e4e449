#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: A0001's exceptions of November 2016 (7000 and 7014 start-of-shift, 7015,
// 7009 and 7013 end-of-shift, not applied for; 7001 applied for) and of October (7016,
// start-of-shift, in a month that has two already); A0002 has none.
class CardExceptRoutesTest : public test::TwoEmployeesSandboxTest {};

// An application names a row of the employee's own exceptions; its day and type are the
// row's, and the month's limit of the type (two start-of-shift, three end-of-shift) holds.
TEST_F(CardExceptRoutesTest, AnApplicationIsForOneOfTheEmployeesOwnExceptionsWithinTheMonthsLimit) {
    struct Case {
        const char* name;
        const char* who;
        Json form;
        const char* refusal;
        const char* day;
        const char* type;
    };
    const Case cases[] = {
        {"a day and type of no exception", "A0001",
         {{"exceptionDate", "2016-11-02T00:00:00"}, {"exceptionTypeNo", "U"}}, "異常記錄不存在或不是您的記錄！", "", ""},
        {"another's exception", "A0002", {{"cardExceptApplyBId", 7000}}, "異常記錄不存在或不是您的記錄！", "", ""},
        {"its day and type forged", "A0001",
         {{"cardExceptApplyBId", 7000}, {"exceptionDate", "2016-10-03T00:00:00"}, {"exceptionTypeNo", "V"}},
         "", "2016-11-25T00:00:00", "U"},
        {"the month's second start-of-shift", "A0001", {{"cardExceptApplyBId", 7014}}, "", "2016-11-11T00:00:00", "U"},
        {"the same exception again", "A0001", {{"cardExceptApplyBId", 7014}}, "此異常已申請，請勿重複申請！", "", ""},
        {"one applied for already", "A0001", {{"cardExceptApplyBId", 7001}}, "此異常已申請，請勿重複申請！", "", ""},
        {"a third start-of-shift in a month", "A0001", {{"cardExceptApplyBId", 7016}}, "上班異常每月只可以申請2次", "", ""},
        {"the month's second end-of-shift", "A0001", {{"cardExceptApplyBId", 7015}}, "", "2016-11-10T00:00:00", "V"},
        {"the month's third end-of-shift", "A0001", {{"cardExceptApplyBId", 7009}}, "", "2016-11-16T00:00:00", "V"},
        {"a fourth end-of-shift", "A0001", {{"cardExceptApplyBId", 7013}}, "下班異常每月只可以申請3次", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json form = c.form;
        form["exceptionReason"] = "忘記刷卡";
        Answer a = call("hr/CardExceptApply_insertCardExcept.action", c.who, Json{{"cardExcept", form}});
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        Json saved = json(a)["cardExcept"];
        EXPECT_EQ(saved["exceptionDate"], c.day);
        EXPECT_EQ(saved["exceptionTypeNo"], c.type);
        EXPECT_EQ(saved["applyEmpNo"], c.who);
    }
    auto count = [&](const std::string& who) {
        return json(call("hr/CardExceptApply_queryCardExceptCount.action", who,
                         Json{{"exceptDate", "2016-11-25T00:00:00"}}))["exceptCount"];
    };
    EXPECT_EQ(count("A0001"), (Json{{"U", 2}, {"V", 3}}));
    EXPECT_EQ(count("A0002"), (Json{{"U", 0}, {"V", 1}}));  // the month as seeded, without A0001's
}

}  // namespace
