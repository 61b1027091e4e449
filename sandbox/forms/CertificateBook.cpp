/*
 * Builds a certificate record from a submitted form, checks it, stores it, and later decides
 * whether it may change state. A save merges the form into the record part by part, since what one
 * part holds decides whether the next is read, and then judges the merged result as a whole. The
 * same judgement runs again on the stored record before sign-off. Early state checks only give a
 * quick answer; the application book repeats them in the step that writes, so a change made in
 * between is not overwritten. The book's own mutex covers nothing but the counter behind the
 * numbers.
 */
#include "sandbox/forms/CertificateBook.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/forms/CodeTableRoutes.h"
#include "sandbox/profile/EmployeeBook.h"
#include "sandbox/ui/AttachmentRoutes.h"

namespace hv::sandbox {

namespace {

constexpr const char* kTable = "HR_CERTIFICATE_APPLY_B";
constexpr const char* kMarriageAndBirth = "婚育證明";
constexpr const char* kSecondChild = "辦理二孩證件使用";
constexpr std::size_t kCertificateReasonLimit = 100;

// The longest code of a code table kept, and the longest name or number of the spouse or
// the child (the form bounds none: ours, as long as the reason).
constexpr std::size_t kLongestCertificateCode = 20, kLongestFamilyText = 100;

// What the applicant fills in, kept as text and each refused with the form's message for
// it; every other column is the server's. The spouse's and the child's are read only
// where the type and reason ask for them, after the form's own.
const RecordColumns& certificateFormColumns() {
    // Built once, on the first call, and shared read-only afterwards. The save also walks these
    // keys to clear old values, so a column added here is both read from the form and erased
    // before each save.
    static const RecordColumns columns = [] {
        RecordColumns form("申請內容有誤！");
        form.text("certificateType").orNumber().upTo(kLongestCertificateCode).refusedWith("證明類別不能為空");
        form.text("certificateReason").orNumber().upTo(kCertificateReasonLimit).refusedWith("申請理由已超過100個字");
        form.text("affixNo").orNumber().upTo(kLongestPhotoGroupNumber).refusedWith("附件不存在或不是您的附件！");
        return form;
    }();
    return columns;
}
const RecordColumns& certificateSpouseColumns() {
    static const RecordColumns columns = [] {
        RecordColumns spouse("申請內容有誤！");
        spouse.text("marryCondition").orNumber().upTo(kLongestCertificateCode).refusedWith("請選擇婚姻狀況");
        spouse.day("registDate").refusedWith("請選擇登記日期");
        spouse.text("partnerName").orNumber().upTo(kLongestFamilyText).refusedWith("配偶姓名已超過100個字");
        // The permitted codes are tested again in the final checks, because a stored record going
        // to sign-off does not pass through these columns.
        spouse.text("partnerSex").orNumber().oneOf({"0", "1"}).refusedWith("請選擇配偶性別");
        spouse.text("partnerIdNumber").orNumber().upTo(kLongestFamilyText).refusedWith("配偶身份證號已超過100個字");
        spouse.text("partnerDepartment").orNumber().upTo(kLongestFamilyText).refusedWith("配偶工作單位已超過100個字");
        return spouse;
    }();
    return columns;
}
const RecordColumns& certificateChildColumns() {
    static const RecordColumns columns = [] {
        RecordColumns child("申請內容有誤！");
        child.text("childName").orNumber().upTo(kLongestFamilyText).refusedWith("孩子姓名已超過100個字");
        child.text("childSex").orNumber().oneOf({"0", "1"}).refusedWith("請選擇小孩性別");
        child.day("childBirthday").refusedWith("請選擇小孩出生日期");
        // Either this number or the next is enough for the final checks, so neither can be made
        // compulsory here.
        child.text("childBirthNo").orNumber().upTo(kLongestFamilyText).refusedWith("證件號碼已超過100個字");
        child.text("childIdNumber").orNumber().upTo(kLongestFamilyText).refusedWith("證件號碼已超過100個字");
        return child;
    }();
    return columns;
}

// A record without a state counts as open. "0" and "X" may still be edited, while a certificate
// handed over with "2" may not.
bool certificateChangeable(const Json& record) {
    const std::string state = jsonText(record, kCertificates.stateField);
    return state.empty() || state == "0" || state == "X";
}

bool isSex(const std::string& code) { return code == "1" || code == "0"; }
bool isDay(const std::string& text) { return CampusClock::read(text).has_value(); }
// Text made up of blanks alone counts as missing; the value itself is left as it was entered.
bool filled(const Json& record, const char* key) { return !Text::trim(jsonText(record, key)).empty(); }

// Goes by the type's display text, not its code, so certificateTypeDesc must be set before this is
// asked. If the code table's wording changed, the spouse, child and photo checks would no longer
// apply.
bool isMarriageAndBirth(const Json& record) { return jsonText(record, "certificateTypeDesc") == kMarriageAndBirth; }
bool hasChild(const Json& record) {
    return isMarriageAndBirth(record) && jsonText(record, "certificateReason") == kSecondChild;
}

}  // namespace

CertificateBook::CertificateBook(std::shared_ptr<ApplicationBook> applications,
                                 std::shared_ptr<const EmployeeBook> employees, const Sandbox& sandbox)
    : applications_(std::move(applications)), employees_(std::move(employees)), sandbox_(sandbox) {}

// An empty code gets no lookup, so it cannot pick up the text of a table entry whose own code is
// empty.
std::string CertificateBook::codeText(const std::string& userNo, const char* column, const std::string& code) const {
    return code.empty() ? std::string() : codeTableText(sandbox_, userNo, kTable, column, code);
}

// Gives the message of the first check that fails, so the order here is the order in which the
// applicant meets the messages. Types other than marriage-and-birth need only a known type and a
// reason.
std::string CertificateBook::refusal(const std::string& userNo, const Json& kept) const {
    // The text is empty both when no type was chosen and when the code is not in the table, so
    // this one test covers both.
    if (jsonText(kept, "certificateTypeDesc").empty()) return "證明類別不能為空";
    const std::string reason = Text::trim(jsonText(kept, "certificateReason"));
    if (reason.empty()) return "申請原因不能為空";
    // Counted in UTF-16 units: 100 pass and 101 do not, and a character outside the basic plane
    // counts as two.
    if (Text::utf16Length(reason) > kCertificateReasonLimit) return "申請理由已超過100個字";
    if (!isMarriageAndBirth(kept)) return {};
    // Here the reason must be one of the table's texts, while the other types take free wording.
    // The child's part depends on one exact reason.
    if (!codeTableHasText(sandbox_, userNo, kTable, "CERTIFICATE_REASON", reason)) return "申請原因不能為空";
    if (codeText(userNo, "MARRY_CONDITION", jsonText(kept, "marryCondition")).empty()) return "請選擇婚姻狀況";
    if (!isDay(jsonText(kept, "registDate"))) return "請選擇登記日期";
    if (!filled(kept, "partnerName")) return "配偶姓名不能為空";
    if (!isSex(jsonText(kept, "partnerSex"))) return "請選擇配偶性別";
    if (!filled(kept, "partnerIdNumber")) return "配偶身份證號不能為空";
    if (!filled(kept, "partnerDepartment")) return "配偶工作單位不能為空";
    if (hasChild(kept)) {
        if (!filled(kept, "childName")) return "孩子姓名不能為空";
        if (!isSex(jsonText(kept, "childSex"))) return "請選擇小孩性別";
        if (!isDay(jsonText(kept, "childBirthday"))) return "請選擇小孩出生日期";
        // One number will do: a birth number with a blank identity number passes, and only two
        // blanks are refused.
        if (!filled(kept, "childBirthNo") && !filled(kept, "childIdNumber")) return "證件號碼不能為空";
    }
    if (ownPhotoGroup(sandbox_, userNo, jsonText(kept, "affixNo")).empty())
        return kCertificatePhotosNeeded;
    return {};
}

std::string CertificateBook::signOffRefusal(const std::string& userNo, const Json& stored) const {
    // The other types go straight to "2" through setState, so they are turned away before their
    // content is looked at.
    if (!isMarriageAndBirth(stored)) return "此證明無需簽核！";
    return refusal(userNo, stored);
}

std::pair<Json, std::string> CertificateBook::save(const std::string& userNo, const Json& form, bool insert) {
    // A new record starts empty. A change starts from the stored one, so its numbers, applicant
    // and date survive the merge.
    Json kept = Json::object();
    if (!insert) {
        // A form without an id looks for -1, which matches none of the ids given out below, as
        // those start at 96001.
        auto stored = applications_->find(userNo, kCertificates, jsonInt(form, "certificateApplyBId", -1));
        if (!stored) return {Json(), "申請記錄不存在或不是您的申請！"};
        if (!certificateChangeable(*stored)) return {Json(), "表單已提交，不能修改！"};
        kept = *stored;
    }
    // The form's columns as the applicant filled them in, each part in place of what the
    // record held of it; the spouse's and the child's only where the type and reason ask
    // for them.
    auto take = [&](const RecordColumns& part, bool asked) -> std::optional<std::string> {
        // Old values go first, even when the part is not asked for. If a second-child application
        // is saved again with another reason, its child columns are erased and not read back, so
        // no stale child data stays behind.
        for (const auto& column : part.columns()) kept.erase(column.key);
        if (!asked) return std::nullopt;
        auto built = StoredRecordBuilder::build(form, part);
        if (!built) return built.refused;
        kept.update(built.record);
        return std::nullopt;
    };
    if (auto why = take(certificateFormColumns(), true)) return {Json(), *why};
    // Must come before the next two parts, which are chosen by this text. On a change, the
    // previous type's text would otherwise decide which columns are read.
    kept["certificateTypeDesc"] = codeText(userNo, "CERTIFICATE_TYPE", jsonText(kept, "certificateType"));
    if (auto why = take(certificateSpouseColumns(), isMarriageAndBirth(kept))) return {Json(), *why};
    if (auto why = take(certificateChildColumns(), hasChild(kept))) return {Json(), *why};
    if (std::string why = refusal(userNo, kept); !why.empty()) return {Json(), why};

    // The applicant's contacts and company are HR's, whoever the form names.
    employees_->stampContacts(userNo, kept, "mobilePhone");
    kept["corpNo"] = employees_->text(userNo, "corporation");
    // Saving a rejected application ("X") opens it again.
    kept["certificateApplyStatus"] = "0";
    if (insert) {
        // Set on a new record only, so later changes keep the first applicant details and date.
        kept["applyEmpNo"] = kept["empNo"] = userNo;
        kept["applyEmpName"] = kept["empName"] = employees_->text(userNo, "empName");
        kept["applyDeptNo"] = employees_->text(userNo, "deptNo");
        kept["applyDate"] = sandbox_.clock().text();
        // Her held applications counted, the new one numbered and added in one step.
        auto full = applications_->add(userNo, kCertificates, kept, [&](Json& record, long long) {
            std::lock_guard lock(mutex_);
            // The first save of a run has n = 1, giving a form number that ends in 7001, head id
            // 97001 and row id 96001.
            const long long n = ++next_;
            // Numbered in the year of the server's clock.
            record["certificateFormNo"] = "MB" + std::to_string(sandbox_.clock().today().year) + std::to_string(7000 + n);
            record["certificateApplyHId"] = 97000 + n;
            record["certificateApplyBId"] = 96000 + n;
            // Copied back so that the record returned to the caller carries its numbers.
            kept = record;
        });
        if (full) return {Json(), *full};
    } else if (std::string why = applications_->replace(userNo, kCertificates, kept, nullptr, "0X"); !why.empty()) {
        // "0X" lists the states the stored record may be in when it is written, so a sign-off
        // begun since the check above keeps its record.
        return {Json(), why};
    }
    return {kept, {}};
}

std::string CertificateBook::setState(const std::string& userNo, long long headId, const std::string& status) {
    // Rejection and the sign-off states cannot be set through here.
    if (status != "0" && status != "2") return "狀態不正確！";
    // Judged on the certificate as stored, in the step that writes it.
    return applications_->moveState(userNo, kCertificates, headId, status,
                                    [&status](const Json* stored, const ApplicationBook::Records&) -> std::string {
        // A certificate already at "2" is refused here, so it cannot be brought back to "0".
        if (!certificateChangeable(*stored)) return "表單狀態不能修改！";
        // The marriage-and-birth certificate reaches HR only through its sign-off.
        if (status == "2" && isMarriageAndBirth(*stored)) return "婚育證明須發起電子簽核！";
        return {};
    });
}

}  // namespace hv::sandbox
