#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/CampusInstant.h"
#include "tests/support/SandboxCalls.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped data: the certificate types "1" 婚育證明, "2" 在職證明, "3" 收入證明; A0001
// (mobile 13812345678, WeChat wxm_0001, company C01) with photo group 1001; A0002 (mobile
// 13312345678, no WeChat, company C02) with photo group 1201. A0001's seeded certificates:
// 9008 婚育證明 open, 9000 在職證明 open.
// A form naming kNewCertificateGroup is sent with a new group of the employee's own: a
// group backs one live application.
constexpr const char* kNewCertificateGroup = "new";

class CertificateRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    test::StillClockScope still;  // one today for the test and the server
    static Json workCertificate() { return Json{{"certificateType", "2"}, {"certificateReason", "辦理簽證"}}; }
    static Json marriageCertificate() {
        return Json{{"certificateType", "1"},         {"certificateReason", "辦理一孩證件使用"},
                    {"marryCondition", "A"},          {"registDate", "2015-05-20T00:00:00"},
                    {"partnerName", "陳美玲"},        {"partnerSex", "0"},
                    {"partnerIdNumber", "440301199001011234"}, {"partnerDepartment", "園區醫院"},
                    {"affixNo", kNewCertificateGroup}};
    }
    static Json with(Json form, const char* key, const Json& value) {
        if (value.is_null()) form.erase(key);
        else form[key] = value;
        return form;
    }
    static std::string chinese(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "證";
        return text;
    }
    Answer insert(const std::string& who, Json form) {
        if (jsonText(form, "affixNo") == kNewCertificateGroup) form["affixNo"] = test::uploadPicture(*sandbox, tokens[who]);
        return call("hr/certificateApply_insertCashgiftApply.action", who, Json{{"cerB", form}, {"deptNo", "D100"}});
    }
    Answer setState(const std::string& who, const Json& headId, const char* status) {
        return call("hr/certificateApply_updateCertificateApplyHState.action", who,
                    Json{{"certificateApplyHId", headId}, {"status", status}});
    }
};

// A save keeps what the form checks: a type of the code table, a reason of 1 to 100
// characters, and for the marriage-and-birth certificate the spouse's data, the child's for
// a second child (names and numbers of at most 100 characters), and the applicant's own
// photos.
TEST_F(CertificateRoutesTest, ASaveKeepsOnlyWhatTheFormWouldSave) {
    Json secondChild = with(marriageCertificate(), "certificateReason", "辦理二孩證件使用");
    const Json withChild =
        with(with(with(with(secondChild, "childName", "小明"), "childSex", "1"), "childBirthday", "2016-01-02T00:00:00"),
             "childBirthNo", "B123456");
    const struct Case {
        const char* name;
        const char* who;
        Json form;
        const char* refusal;
    } cases[] = {
        {"a type not in the table", "A0001", with(workCertificate(), "certificateType", "ZZ"), "證明類別不能為空"},
        {"no type", "A0001", with(workCertificate(), "certificateType", nullptr), "證明類別不能為空"},
        {"a blank reason", "A0001", with(workCertificate(), "certificateReason", " \n"), "申請原因不能為空"},
        {"a reason of 100 characters", "A0001", with(workCertificate(), "certificateReason", chinese(100)), ""},
        {"a reason of 101 characters", "A0001", with(workCertificate(), "certificateReason", chinese(101)),
         "申請理由已超過100個字"},
        {"a reason of 5000 characters", "A0001", with(workCertificate(), "certificateReason", chinese(5000)),
         "申請理由已超過100個字"},
        {"a reason padded with a megabyte of blanks", "A0001",
         with(workCertificate(), "certificateReason", "辦理簽證" + std::string(1 << 20, ' ')), "申請理由已超過100個字"},
        {"marriage: a reason not in the table", "A0001", with(marriageCertificate(), "certificateReason", "辦理簽證"),
         "申請原因不能為空"},
        {"marriage: a condition not in the table", "A0001", with(marriageCertificate(), "marryCondition", "ZZ"),
         "請選擇婚姻狀況"},
        {"marriage: no registration date", "A0001", with(marriageCertificate(), "registDate", "not-a-date"),
         "請選擇登記日期"},
        {"marriage: no spouse's name", "A0001", with(marriageCertificate(), "partnerName", nullptr), "配偶姓名不能為空"},
        {"marriage: no spouse's sex", "A0001", with(marriageCertificate(), "partnerSex", "9"), "請選擇配偶性別"},
        {"marriage: no spouse's ID number", "A0001", with(marriageCertificate(), "partnerIdNumber", ""),
         "配偶身份證號不能為空"},
        {"marriage: no spouse's employer", "A0001", with(marriageCertificate(), "partnerDepartment", nullptr),
         "配偶工作單位不能為空"},
        {"marriage: no photos", "A0001", with(marriageCertificate(), "affixNo", nullptr),
         "請上傳本人廠牌,結婚證,戶口本本人頁,身份證照片"},
        {"marriage: another's photos", "A0001", with(marriageCertificate(), "affixNo", "1201"),
         "附件不存在或不是您的附件！"},
        {"marriage: a second child without the child", "A0001", secondChild, "孩子姓名不能為空"},
        {"marriage: a second child with the child", "A0001", withChild, ""},
        {"marriage: complete", "A0002", marriageCertificate(), ""},
        // The spouse's and the child's names and numbers: at most 100 characters each.
        {"marriage: a spouse's name of 100", "A0001", with(marriageCertificate(), "partnerName", chinese(100)), ""},
        {"marriage: a spouse's name of 101", "A0001", with(marriageCertificate(), "partnerName", chinese(101)),
         "配偶姓名已超過100個字"},
        {"marriage: a spouse's ID number of 100", "A0001", with(marriageCertificate(), "partnerIdNumber", chinese(100)), ""},
        {"marriage: a spouse's ID number of 101", "A0001", with(marriageCertificate(), "partnerIdNumber", chinese(101)),
         "配偶身份證號已超過100個字"},
        {"marriage: a spouse's employer of 100", "A0001", with(marriageCertificate(), "partnerDepartment", chinese(100)), ""},
        {"marriage: a spouse's employer of a megabyte", "A0001",
         with(marriageCertificate(), "partnerDepartment", std::string(1 << 20, 'x')), "配偶工作單位已超過100個字"},
        {"marriage: a child's name of 100", "A0001", with(withChild, "childName", chinese(100)), ""},
        {"marriage: a child's name of 101", "A0001", with(withChild, "childName", chinese(101)), "孩子姓名已超過100個字"},
        {"marriage: a birth number of 101", "A0001", with(withChild, "childBirthNo", chinese(101)), "證件號碼已超過100個字"},
        {"marriage: a child's ID number of 100", "A0001", with(withChild, "childIdNumber", chinese(100)), ""},
        {"marriage: a child's ID number of 101", "A0001", with(withChild, "childIdNumber", chinese(101)),
         "證件號碼已超過100個字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = insert(c.who, c.form);
        EXPECT_EQ(refusal(a), c.refusal) << a.body;
        if (*c.refusal) continue;
        Json saved = json(a)["cerB"];
        EXPECT_EQ(saved["certificateReason"], c.form["certificateReason"]);
        for (const char* key : {"partnerName", "partnerIdNumber", "partnerDepartment", "childName", "childIdNumber"})
            if (c.form.contains(key)) EXPECT_EQ(saved[key], c.form[key]) << key;
        EXPECT_EQ(saved["applyEmpNo"], c.who);
        EXPECT_EQ(saved["certificateApplyStatus"], "0");
    }
}

// What is not the form's is the server's: the type's text, the applicant, the state and
// HR's contacts of the caller, whatever the form sends; a type without spouse takes none.
TEST_F(CertificateRoutesTest, WhatIsNotTheFormsIsTheServers) {
    Json sent = workCertificate();
    sent["certificateTypeDesc"] = "婚育證明";
    sent["salary"] = "99999";
    sent["certificateApplyStatus"] = "2";
    sent["applyEmpNo"] = sent["empNo"] = "A0001";
    sent["mobilePhone"] = "13812345678";
    sent["weChatNo"] = "wxm_0001";
    sent["corpNo"] = "C01";
    sent["partnerName"] = "陳美玲";
    Answer a = insert("A0002", sent);
    ASSERT_EQ(a.status, 200) << a.body;
    Json saved = json(a)["cerB"];
    EXPECT_FALSE(saved.contains("salary"));
    EXPECT_FALSE(saved.contains("partnerName"));
    EXPECT_EQ(saved["certificateTypeDesc"], "在職證明");
    EXPECT_EQ(saved["certificateApplyStatus"], "0");
    EXPECT_EQ(saved["applyEmpNo"], "A0002");
    EXPECT_EQ(saved["empNo"], "A0002");
    EXPECT_EQ(saved["mobilePhone"], "13312345678");
    EXPECT_EQ(saved["weChatNo"], "");
    EXPECT_EQ(saved["corpNo"], "C02");
    // Numbered in the year of the server's clock.
    EXPECT_EQ(jsonText(saved, "certificateFormNo").substr(0, 6), "MB" + std::to_string(sandbox->clock().today().year));
    // The list shows what was kept.
    Json rows = json(call("hr/certificateApply_queryCertificateApply.action", "A0002", Json{{"page", 1}}))["cerBs"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].contains("salary"));
    EXPECT_EQ(rows[0]["mobilePhone"], "13312345678");
}

// Only the other types go straight to HR ("2"); the marriage-and-birth certificate goes
// through its sign-off, and a form taken up is changed no more.
TEST_F(CertificateRoutesTest, OnlyCertificatesWithoutSignOffGoStraightToHr) {
    Json work = json(insert("A0001", workCertificate()))["cerB"];
    Json marriage = json(insert("A0001", marriageCertificate()))["cerB"];
    const struct Case {
        const char* name;
        const char* who;
        Json headId;
        const char* status;
        const char* refusal;
    } cases[] = {
        {"the seeded marriage certificate", "A0001", 9508, "2", "婚育證明須發起電子簽核！"},
        {"a new marriage certificate", "A0001", marriage["certificateApplyHId"], "2", "婚育證明須發起電子簽核！"},
        {"the marriage certificate back to open", "A0001", marriage["certificateApplyHId"], "0", ""},
        {"another's certificate", "A0002", 9500, "2", "申請記錄不存在或不是您的申請！"},
        {"the seeded work certificate", "A0001", 9500, "2", ""},
        {"a new work certificate", "A0001", work["certificateApplyHId"], "2", ""},
        {"taken up already", "A0001", work["certificateApplyHId"], "2", "表單狀態不能修改！"},
        {"a state no form sends", "A0001", work["certificateApplyHId"], "4", "狀態不正確！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(setState(c.who, c.headId, c.status)), c.refusal);
    }
    Answer update = call("hr/certificateApply_updateCertificateApply.action", "A0001", Json{{"cerB", work}});
    EXPECT_EQ(refusal(update), "表單已提交，不能修改！");
}

}  // namespace
