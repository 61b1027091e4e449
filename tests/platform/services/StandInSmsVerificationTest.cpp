#include "platform/services/StandInSmsVerification.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

using namespace hv;

class StandInSmsVerificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().adoptCurrentThread();
        Log::setSink([this](std::string_view line) { log.emplace_back(line); });
        Log::setNoticeSink([this](std::string_view text) { notices.emplace_back(text); });
    }
    void TearDown() override {
        // Both sinks capture the fixture, so they must be removed before it is destroyed.
        Log::setNoticeSink({});
        Log::setSink({});
    }

    SmsVerificationResult send(const std::string& number) {
        // Starts as an error because an empty result would read as success: if the callback never
        // ran, the test sees -1 instead of a pass.
        SmsVerificationResult out{SmsVerificationError{-1, "not called"}};
        sms.getVerificationCode(number, "86", [&](const SmsVerificationResult& r) { out = r; });
        RunLoop::main().runUntilIdle();
        return out;
    }
    SmsVerificationResult commit(const std::string& code, const std::string& number) {
        SmsVerificationResult out{SmsVerificationError{-1, "not called"}};
        sms.commitVerificationCode(code, number, "86", [&](const SmsVerificationResult& r) { out = r; });
        RunLoop::main().runUntilIdle();
        return out;
    }

    StandInSmsVerification sms;
    std::vector<std::string> log;
    std::vector<std::string> notices;
};

TEST_F(StandInSmsVerificationTest, WithoutKeysEveryOperationFails) {
    // One blank key is enough to leave the app unregistered, even with a secret given.
    sms.registerApp("", "secret");
    EXPECT_FALSE(sms.isRegistered());
    auto sent = send("13312345678");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code, SmsVerification::kNotRegistered);
    auto committed = commit("123456", "13312345678");
    ASSERT_TRUE(committed);
    EXPECT_EQ(committed->code, SmsVerification::kNotRegistered);
    EXPECT_TRUE(log.empty());
}

TEST_F(StandInSmsVerificationTest, TheTextedCodeChecksAndOthersDoNot) {
    sms.registerApp("key", "secret");
    // No code has been sent yet, so this must fail with a description. Had it succeeded, value_or
    // would supply a blank error and the check would fail.
    EXPECT_FALSE(commit("000000", "13312345678").value_or(SmsVerificationError{}).description.empty());
    EXPECT_FALSE(send("13312345678"));
    // The code is a note for the person, never a log line.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(notices.size(), 1u);
    const std::string prefix = "text message to 13312345678: code ";
    ASSERT_EQ(notices[0].rfind(prefix, 0), 0u) << notices[0];
    std::string code = notices[0].substr(prefix.size());
    EXPECT_EQ(code.size(), 4u);  // what the forms accept
    EXPECT_EQ(sms.codeSentTo("13312345678"), code);

    // Picks a code sure to differ from the real one, whichever was drawn: 2222 if the code is
    // 1111, otherwise 1111.
    std::string wrong = code == "1111" ? "2222" : "1111";
    auto refused = commit(wrong, "13312345678");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, StandInSmsVerification::kWrongCode);
    EXPECT_TRUE(commit(code, "13312345679").has_value());  // another number
    // Committing checks the code without using it up, so takeCode can still accept it below.
    // Failed attempts with a wrong code or another number don't use it up either.
    EXPECT_FALSE(commit(code, "13312345678"));
    // A server asking about the code takes it once.
    EXPECT_FALSE(sms.takeCode("13312345678", wrong));
    EXPECT_FALSE(sms.takeCode("13312345679", code));
    EXPECT_TRUE(sms.takeCode("13312345678", code));
    EXPECT_FALSE(sms.takeCode("13312345678", code));
}

// A code the server used up for an act it could not keep is handed back and checks once
// more; one handed back after a newer code was sent does not replace the newer.
TEST_F(StandInSmsVerificationTest, AReturnedCodeChecksAgainUnlessANewerWasSent) {
    sms.registerApp("key", "secret");
    ASSERT_FALSE(send("13312345678"));
    const std::string first = sms.codeSentTo("13312345678").value_or("");
    ASSERT_TRUE(sms.takeCode("13312345678", first));
    sms.returnCode("13312345679", first);  // another number's
    // The code was returned under a different number, so it stays used up for this one.
    EXPECT_FALSE(sms.takeCode("13312345678", first));
    sms.returnCode("13312345678", first);
    EXPECT_TRUE(sms.takeCode("13312345678", first));

    ASSERT_FALSE(send("13312345678"));
    const std::string newer = sms.codeSentTo("13312345678").value_or("");
    // The first code comes back after a second was sent; the newer one must remain the code on
    // record.
    sms.returnCode("13312345678", first);
    EXPECT_EQ(sms.codeSentTo("13312345678"), newer);
}

TEST_F(StandInSmsVerificationTest, ScriptedOutcomesAndTheSharedInstance) {
    auto shared = StandInSmsVerification::installShared();
    EXPECT_EQ(&SmsVerification::shared(), shared.get());
    shared->scriptSend(SmsVerificationError{477, "超過發送次數"});
    // An empty script stands for success, so the commit passes although no code was ever texted to
    // this number.
    shared->scriptCommit(std::nullopt);
    // Each result starts as the opposite of its scripted outcome, so it reaches the expected value
    // only if its callback ran.
    SmsVerificationResult sent, committed{SmsVerificationError{}};
    SmsVerification::shared().getVerificationCode("18912345678", "86", [&](const SmsVerificationResult& r) { sent = r; });
    SmsVerification::shared().commitVerificationCode("1", "18912345678", "86",
                                                      [&](const SmsVerificationResult& r) { committed = r; });
    // Completions arrive on the main loop, never inside the call.
    EXPECT_FALSE(sent);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code, 477);
    EXPECT_EQ(sent->description, "超過發送次數");
    EXPECT_FALSE(committed);
    EXPECT_EQ(shared->sendCount(), 1);
    EXPECT_EQ(shared->commitCount(), 1);
    SmsVerification::install(nullptr);
}
