#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class ApplicationBook;
class EmployeeBook;
class Sandbox;

// The employees' certificate applications, kept in the application book for their owner
// only. A save keeps the columns the form fills in, checked as the form checks them (a
// type of the code table, a reason of at most 100 characters, and for the marriage-and-
// birth certificate the spouse's data, the child's where the reason names a second child,
// and the employee's own photos); who applied, the numbers, the type's text and the
// applicant's company, mobile and WeChat are HR's. The marriage-and-birth certificate goes
// through sign-off; the other types are handed to HR directly ("2").
// Her certificate applications held open (open, in sign-off, waiting to be taken up,
// rejected): past this many a new one waits until one is closed or deleted.
inline constexpr const char* kCertificateDraftsKind = "certificate drafts";
inline constexpr std::size_t kMostCertificateDrafts = 50;
inline constexpr const char* kTooManyCertificateDrafts = "未結案的證明申請已達50筆，請待結案或刪除草稿後再新增！";
// What a marriage-and-birth certificate is refused without the photos it is filed with.
inline constexpr const char* kCertificatePhotosNeeded = "請上傳本人廠牌,結婚證,戶口本本人頁,身份證照片";
class CertificateBook {
public:
    CertificateBook(std::shared_ptr<ApplicationBook> applications, std::shared_ptr<const EmployeeBook> employees,
                    const Sandbox& sandbox);

    // A new application (`insert`) or the applicant's open or rejected one; the stored
    // record, or the refusal's text.
    std::pair<Json, std::string> save(const std::string& userNo, const Json& form, bool insert);
    // Open after a save, or taken up ("2") by a submit; the refusal's text, or empty.
    std::string setState(const std::string& userNo, long long headId, const std::string& status);
    // Why the applicant's stored application may not go to sign-off: a type taken up
    // without one, or the save's checks failing on it now (its photos those still in his
    // group); empty when it may.
    std::string signOffRefusal(const std::string& userNo, const Json& stored) const;

private:
    std::string refusal(const std::string& userNo, const Json& kept) const;
    // The display text of `code` in the certificate table's `column`; empty when none.
    std::string codeText(const std::string& userNo, const char* column, const std::string& code) const;

    std::shared_ptr<ApplicationBook> applications_;
    std::shared_ptr<const EmployeeBook> employees_;
    const Sandbox& sandbox_;
    std::mutex mutex_;
    long long next_ = 0;
};

}  // namespace hv::sandbox
