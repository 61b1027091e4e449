/*
 * Checks the rules for changing the bank card an employee is paid to, by posting to the sandbox's
 * insert, update, list and submit routes and reading the list back. An application starts open as
 * "0" and becomes "1" once submitted; the tests expect a refusal to answer 551 with an exact
 * message and to leave the stored data as it was. The first fixture posts to its own Sandbox
 * object, the second goes over loopback. Both depend on the seeded employees and on a group of
 * uploaded photos for each application they file.
 */
#include <gtest/gtest.h>

#include <string>

#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"
#include "tests/support/SandboxCalls.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

constexpr const char* kInsert = "hr/DebitCardApply_insertDebitCard.action";
constexpr const char* kUpdate = "hr/DebitCardApply_updateDebitCard.action";
constexpr const char* kList = "hr/DebitCardApply_queryDebitCards.action";
constexpr const char* kSubmit = "hr/DebitCardApply_updateDebitCardState.action";
constexpr const char* kUnderReview = "有正在審核的銀行卡變更申請單，暫不能申請！";
// One message covers a wrong length, a character that is not an ASCII digit and a repeat of the
// card in use, so the rows below tell these cases apart by their input alone.
constexpr const char* kNumberRule = "銀行卡帳號是16或19位數字,且不能與原銀行帳號相同";
constexpr const char* kNoPhotos = "請先上傳所需圖片";

// A0002 (corporation C02, pay to her 交通銀行 card 6222600010098765432, nothing under
// review) files; so may A0001, whose changes are open, rejected or closed.
class BankCardApplicationRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        a1 = sandbox.issueSession("A0001");
        a2 = sandbox.issueSession("A0002");
        a1Photos = test::uploadPicture(sandbox, a1);
    }
    // Returns the status with the parsed body. A body that does not parse becomes an empty object,
    // so the test goes on to fail at its own checks.
    std::pair<int, Json> post(const char* path, const std::string& token, const Json& body) {
        Answer a = test::postToSandbox(sandbox, path, token, body);
        return {a.status, parseJson(a.body).value_or(Json::object())};
    }
    Json list(const std::string& token) { return post(kList, token, Json::object()).second.value("debitCardApplyB", Json::array()); }
    // The new card the form sends, filled in as the app fills it, with a new group of her
    // photos: a group backs one live application.
    Json card() {
        // Each call uploads pictures and so changes the sandbox. Call it once per application: a
        // group already behind a stored one cannot be used for the next.
        return Json{{"currentBankCardNo", "6013820000001234567"}, {"currentBankName", "中國銀行"},
                    {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", test::uploadPicture(sandbox, a2)}};
    }

    // googletest builds a new fixture for each TEST_F, so applications filed in one test are not
    // there in another. Rows looped over inside one test do share this sandbox.
    Sandbox sandbox;
    std::string a1, a2, a1Photos;
};

TEST_F(BankCardApplicationRoutesTest, ANewCardIsKeptOnlyAsTheFormChecksIt) {
    struct Row {
        const char* what;
        const char* key;
        std::string value;
        const char* refusal;  // empty: stored
        bool hisPhotos = false;  // the value is A0001's photo group
    };
    // Twenty characters, the longest name accepted. In UTF-8 that is 60 bytes, and the single
    // character refused below is 3, so a 2 to 20 limit counted in bytes would get both wrong.
    const std::string han20 = "歐陽明月清風白雲青山綠水春夏秋冬東南西北";
    // The lengths sit on both sides of 16 and 19. The full-width number has 16 characters and the
    // card being replaced has 19 digits, so neither can be refused for its length. Two spaces
    // count as no number at all, which has its own message.
    const Row rows[] = {
        {"19 digits", "currentBankCardNo", "6013820000001234567", ""},
        {"16 digits", "currentBankCardNo", "6013820000001234", ""},
        {"15 digits", "currentBankCardNo", "601382000000123", kNumberRule},
        {"17 digits", "currentBankCardNo", "60138200000012345", kNumberRule},
        {"18 digits", "currentBankCardNo", "601382000000123456", kNumberRule},
        {"20 digits", "currentBankCardNo", "60138200000012345678", kNumberRule},
        {"full-width digits", "currentBankCardNo", "６０１３８２００００００１２３４", kNumberRule},
        {"the card being replaced", "currentBankCardNo", "6222600010098765432", kNumberRule},
        {"no number", "currentBankCardNo", "  ", "現銀行帳號未填寫"},
        {"no bank", "currentBankName", "", "開戶銀行未選擇"},
        {"a bank her corporation does not offer", "currentBankName", "中國建設銀行", "開戶銀行未選擇"},
        {"no holder", "currentBankCardOwner", "", "開戶姓名未填寫"},
        {"one Han character", "currentBankCardOwner", "李", "開戶姓名必須是漢字"},
        {"two Han characters", "currentBankCardOwner", "李美", ""},
        {"twenty Han characters", "currentBankCardOwner", han20, ""},
        {"twenty-one Han characters", "currentBankCardOwner", han20 + "中", "開戶姓名必須是漢字"},
        {"Latin letters", "currentBankCardOwner", "Li Meili", "開戶姓名必須是漢字"},
        {"no photos", "affixGroupNo", "", kNoPhotos},
        {"another employee's photos", "affixGroupNo", "", "附件不存在或不是您的附件！", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts from a card that would be accepted and spoils one field, so the refusal can only
        // be about that field. Rows that are stored leave open drafts behind, and these do not
        // hold back the rows after them.
        Json debit = card();
        debit[row.key] = row.hisPhotos ? a1Photos : row.value;
        // Columns the sandbox owns, forged: none is kept.
        debit["previousBankCardNo"] = "6013820000001234567";
        // If this "1" were kept, the application would count as under review and the later rows
        // would be refused for that. The forged old number above equals the one card() sends, so
        // comparing with it instead of her real card would refuse the valid 19-digit row.
        debit["debitCardApplyStatus"] = "1";
        debit["creater"] = "A0001";
        debit["validDate"] = "2020-01-01T00:00:00";
        debit["mobilePhoneNo"] = "10000000000";
        // Her seeded changes are in the list too, so the checks compare sizes before and after and
        // do not expect a fixed count.
        const std::size_t before = list(a2).size();
        auto [status, answer] = post(kInsert, a2, Json{{"debitB", debit}, {"deptNo", "D100"}});
        const Json kept = list(a2);
        // An empty refusal string starts with its terminator, which reads as false here and leads
        // to the checks for a stored row.
        if (*row.refusal) {
            EXPECT_EQ(status, 551);
            EXPECT_EQ(jsonText(answer, "errormessage"), row.refusal);
            EXPECT_EQ(kept.size(), before);
            continue;
        }
        ASSERT_EQ(status, 200) << answer.dump();
        // Must stop the test on failure, since the next line reads the first element. The newest
        // application is expected at the front, and the id comparison confirms that it is the one
        // just filed.
        ASSERT_EQ(kept.size(), before + 1);
        const Json& stored = kept[0];
        EXPECT_EQ(stored.value("debitCardApplyHId", Json()), answer["debitB"].value("debitCardApplyHId", Json()));
        EXPECT_EQ(jsonText(stored, row.key), row.value);
        EXPECT_EQ(jsonText(stored, "previousBankCardNo"), "6222600010098765432");
        EXPECT_EQ(jsonText(stored, "previousBankName"), "交通銀行");
        EXPECT_EQ(jsonText(stored, "previousBankCardOwner"), "李美麗");
        EXPECT_EQ(jsonText(stored, "debitCardApplyStatus"), "0");
        EXPECT_EQ(jsonText(stored, "creater"), "A0002");
        EXPECT_EQ(jsonText(stored, "validDate"), "");
        EXPECT_EQ(jsonText(stored, "mobilePhoneNo"), "13312345678");
    }
}

TEST_F(BankCardApplicationRoutesTest, OnlyTheFilersOwnOpenApplicationChanges) {
    auto [status, answer] = post(kInsert, a2, Json{{"debitB", card()}, {"deptNo", "D100"}});
    ASSERT_EQ(status, 200) << answer.dump();
    Json mine = answer["debitB"];
    Json changed = mine;
    // Differs from what is stored, so the refusal below cannot be the one for saving without a
    // change.
    changed["currentBankCardOwner"] = "李美";

    // Another employee may not change it, by its id or with his own photos.
    Json theirs = changed;
    theirs["affixGroupNo"] = a1Photos;
    auto [otherStatus, otherAnswer] = post(kUpdate, a1, Json{{"debitB", theirs}});
    EXPECT_EQ(otherStatus, 551);
    EXPECT_EQ(jsonText(otherAnswer, "errormessage"), "申請單不存在");
    EXPECT_EQ(list(a2)[0]["currentBankCardOwner"], "李美麗");

    // Unchanged, it is not saved again; changed, the filer's own is.
    EXPECT_EQ(jsonText(post(kUpdate, a2, Json{{"debitB", mine}}).second, "errormessage"), "請修改後再保存");
    // These two columns travel with a real change of holder. The save succeeds and the forged
    // values are dropped without a refusal, as the reads below show.
    changed["previousBankCardNo"] = "6013820000001234567";
    changed["debitCardFormNo"] = "DC-FORGED";
    auto [ownStatus, own] = post(kUpdate, a2, Json{{"debitB", changed}});
    ASSERT_EQ(ownStatus, 200) << own.dump();
    const Json stored = list(a2)[0];
    EXPECT_EQ(jsonText(stored, "currentBankCardOwner"), "李美");
    EXPECT_EQ(jsonText(stored, "previousBankCardNo"), "6222600010098765432");
    EXPECT_EQ(jsonText(stored, "debitCardFormNo"), mine["debitCardFormNo"]);

    // Submitted, it changes no more, and no new one is filed while it is under review.
    ASSERT_EQ(post(kSubmit, a2,
                   Json{{"debitCardApplyHId", mine["debitCardApplyHId"]}, {"state", "1"}})
                  .first,
              200);
    // The stored holder is now 李美, so this is again a real change, and the refusal must come from
    // the application having been submitted.
    changed["currentBankCardOwner"] = "李美麗";
    EXPECT_EQ(jsonText(post(kUpdate, a2, Json{{"debitB", changed}}).second, "errormessage"), "該申請單已提交，不能修改");
    auto [againStatus, again] = post(kInsert, a2, Json{{"debitB", card()}, {"deptNo", "D100"}});
    EXPECT_EQ(againStatus, 551);
    EXPECT_EQ(jsonText(again, "errormessage"), "有正在審核的銀行卡變更申請單，暫不能申請！");
    // Hers under review holds back no one else's.
    Json his{{"currentBankCardNo", "6217000010012345678"}, {"currentBankName", "中國建設銀行"},
             {"currentBankCardOwner", "王小明"}, {"affixGroupNo", a1Photos}};
    // The same photo group went with his refused update above. A group backs one live application,
    // so success here also shows that the refusal did not tie the group to hers.
    auto [hisStatus, hisAnswer] = post(kInsert, a1, Json{{"debitB", his}});
    EXPECT_EQ(hisStatus, 200) << hisAnswer.dump();
}

// A0004's change to her new 交通銀行 card is in HR's hands ("3"): she can neither change,
// send, delete nor replace it with a new one, nor take its photos back.
TEST_F(BankCardApplicationRoutesTest, AChangeInHrsHandsIsHersNoMoreToChangeAndHoldsBackANewOne) {
    const std::string a4 = sandbox.issueSession("A0004");
    const Json own = list(a4);
    ASSERT_EQ(own.size(), 1u) << own.dump();
    const Json inHr = own[0];
    EXPECT_EQ(jsonText(inHr, "debitCardFormNo"), "DC20261120201");
    EXPECT_EQ(jsonText(inHr, "debitCardApplyStatus"), "3");
    EXPECT_EQ(jsonText(inHr, "creater"), "A0004");
    EXPECT_EQ(jsonText(inHr, "currentBankCardNo"), "6222600010045678125");
    EXPECT_EQ(jsonText(inHr, "validDate"), "");

    const Json id = inHr["debitCardApplyHId"];
    Json changed = inHr;
    // A different number makes this a real change, so the update row reaches the check on the
    // application's state.
    changed["currentBankCardNo"] = "6217000010045678126";
    Json fresh{{"currentBankCardNo", "6217000010045678126"}, {"currentBankName", "中國銀行"},
               {"currentBankCardOwner", "張淑芬"}, {"affixGroupNo", test::uploadPicture(sandbox, a4)}};
    const Json photos = post("hr/queryAffix.action", a4, Json{{"affixGroupNo", inHr["affixGroupNo"]}}).second["fileInfoList"];
    // Guards photos[0] in the rows below and fixes the count that is read again at the end.
    ASSERT_EQ(photos.size(), 3u) << photos.dump();
    struct Row {
        const char* what;
        const char* path;
        Json body;
        const char* refusal;
    };
    const Row rows[] = {
        {"a new change", kInsert, Json{{"debitB", fresh}}, kUnderReview},
        {"a change of it", kUpdate, Json{{"debitB", changed}}, "該申請單已提交，不能修改"},
        {"sending it", kSubmit, Json{{"debitCardApplyHId", id}, {"state", "1"}}, "該申請單已提交"},
        {"deleting it", "hr/DebitCardApply_deleteDebitCard.action", Json{{"debitCardApplyHId", id}}, "該申請單已提交，不能刪除"},
        {"deleting a photo of it", "hr/deleteImg.action", Json{{"keyword", photos[0]["affixId"]}}, "申請已提交，附件不能再更改！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto [status, answer] = post(row.path, a4, row.body);
        EXPECT_EQ(status, 551);
        EXPECT_EQ(jsonText(answer, "errormessage"), row.refusal);
    }
    // Compares the whole list with the copy taken at the start, so an added application or any
    // altered column would show. The photos are counted separately because the application refers
    // to them only by group number.
    EXPECT_EQ(list(a4), own);
    EXPECT_EQ(post("hr/queryAffix.action", a4, Json{{"affixGroupNo", inHr["affixGroupNo"]}}).second["fileInfoList"].size(), 3u);
}

// Over loopback: A0002's seeded open draft, given her photos and another number as the
// form saves it, then submitted. Her other seeded changes are rejected and closed.
class BankCardSubmitTest : public test::LoopbackSandboxTest {
protected:
    Json list(const std::string& token) { return postJson(kList, Json::object(), token).second.value("debitCardApplyB", Json::array()); }
    // Finds an application by id, since the seeded draft need not be at the front once others are
    // filed. Gives null when the employee has no such application.
    Json stored(const std::string& token, const Json& id) {
        for (const Json& apply : list(token))
            if (apply["debitCardApplyHId"] == id) return apply;
        return Json();
    }
    // Her seeded open draft, saved with a new number and a new group of her photos.
    Json savedDraft() {
        // Takes the last "0" in the list. A newly inserted application is "0" as well, so a test
        // that files one must submit it before calling this, or the wrong one could be picked.
        Json draft;
        for (const Json& apply : list(a0002))
            if (jsonText(apply, "debitCardApplyStatus") == "0") draft = apply;
        if (draft.is_null()) {
            ADD_FAILURE() << "A0002 has no open draft";
            return draft;
        }
        draft["currentBankCardNo"] = "6013820000007654321";
        draft["affixGroupNo"] = test::uploadPicture(*sandbox, a0002);
        auto [status, answer] = postJson(kUpdate, Json{{"debitB", draft}}, a0002);
        EXPECT_EQ(status, 200) << answer.dump();
        return draft;
    }
    std::pair<int, Json> submit(const Json& id) {
        return postJson(kSubmit, Json{{"debitCardApplyHId", id}, {"state", "1"}}, a0002);
    }
};

TEST_F(BankCardSubmitTest, ASubmitWaitsWhileAnotherOfHersIsUnderReview) {
    Json fresh{{"currentBankCardNo", "6013820000001234567"}, {"currentBankName", "中國銀行"},
               {"currentBankCardOwner", "李美麗"}, {"affixGroupNo", test::uploadPicture(*sandbox, a0002)}};
    auto [insertStatus, inserted] = postJson(kInsert, Json{{"debitB", fresh}}, a0002);
    ASSERT_EQ(insertStatus, 200) << inserted.dump();
    // Only a submitted application holds others back, so this one has to reach "1" before the
    // draft is tried.
    ASSERT_EQ(submit(inserted["debitB"]["debitCardApplyHId"]).first, 200);

    Json draft;
    // Saving the draft is expected to succeed even now: an application under review blocks a new
    // insert and another submit, but not edits to an open draft.
    ASSERT_NO_FATAL_FAILURE(draft = savedDraft());
    auto [status, answer] = submit(draft["debitCardApplyHId"]);
    EXPECT_EQ(status, 551);
    EXPECT_EQ(jsonText(answer, "errormessage"), kUnderReview);
    // Still a draft, and still hers to change: the refusal froze nothing.
    EXPECT_EQ(jsonText(stored(a0002, draft["debitCardApplyHId"]), "debitCardApplyStatus"), "0");
    draft["currentBankCardOwner"] = "李美";
    EXPECT_EQ(postJson(kUpdate, Json{{"debitB", draft}}, a0002).first, 200);
}

TEST_F(BankCardSubmitTest, ASubmitIsTakenWhileOnlyAnothersChangeIsUnderReview) {
    // A0001 files a change and submits it.
    Json his{{"currentBankCardNo", "6217000010012345678"}, {"currentBankName", "中國建設銀行"},
             {"currentBankCardOwner", "王小明"}, {"affixGroupNo", test::uploadPicture(*sandbox, a0001)}};
    auto [hisStatus, filed] = postJson(kInsert, Json{{"debitB", his}}, a0001);
    ASSERT_EQ(hisStatus, 200) << filed.dump();
    // Posts directly because submit() always uses A0002's token. Left open, his application would
    // hold back nobody, and the test would prove nothing.
    ASSERT_EQ(postJson(kSubmit, Json{{"debitCardApplyHId", filed["debitB"]["debitCardApplyHId"]}, {"state", "1"}}, a0001)
                  .first,
              200);

    Json draft;
    ASSERT_NO_FATAL_FAILURE(draft = savedDraft());
    auto [status, answer] = submit(draft["debitCardApplyHId"]);
    EXPECT_EQ(status, 200) << answer.dump();
    EXPECT_EQ(jsonText(stored(a0002, draft["debitCardApplyHId"]), "debitCardApplyStatus"), "1");
}

}  // namespace
