#pragma once
#include <memory>
#include <optional>
#include <string>

#include "learning/exams/ExamPaper.h"
#include "learning/exams/UserReportModel.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class Label;
struct HttpError;
}  // namespace hv

// A report exam: the report is written (up to 800 characters), saved and submitted
// for grading. A saved report comes back to be continued; it is saved again only once
// it has loaded. After a save or a submission the screen returns to the exam list.
class ExamReportViewController : public hv::ViewController, public hv::TextViewDelegate {
public:
    static constexpr const char* kQueryOperation = "courseTest_queryReportContent.action";
    static constexpr const char* kInsertOperation = "courseTest_insertReportContent.action";
    static constexpr const char* kUpdateOperation = "courseTest_updateUserReport.action";
    static constexpr const char* kSubmitOperation = "courseTest_submitReportContent.action";
    static constexpr std::size_t kMaxLength = 800;  // UTF-16 units

    ExamReportViewController();
    void setPaper(ExamPaper paper) { paper_ = std::move(paper); }
    void viewDidLoad() override;
    void textViewDidChange(hv::TextView& view) override;

    void save();
    void submit();

    const std::shared_ptr<hv::TextView>& content() const { return content_; }
    const std::shared_ptr<hv::Label>& placeholder() const { return placeholder_; }
    const std::shared_ptr<hv::Label>& examTitle() const { return title_; }
    const std::shared_ptr<hv::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<hv::Button>& submitButton() const { return submitButton_; }

private:
    void saveInit(bool submit);
    void reportArrived(const hv::Json& answer);
    void loadFailed(const hv::HttpError& error);
    void saved(const hv::Json& answer, bool inserted);
    void saveFailed(const hv::HttpError& error);
    void submitted(const hv::Json&);
    void submitFailed(const hv::HttpError& error);
    void setButtonsEnabled(bool enabled);
    void leave(const char* message);

    ExamPaper paper_;
    std::optional<UserReportModel> report_;  // the stored report, once loaded or made
    std::optional<long long> reportId_;
    bool saving_ = false;
    bool submitting_ = false;  // the save under way goes on to submit
    std::shared_ptr<hv::TextView> content_;
    std::shared_ptr<hv::Label> placeholder_, title_;
    std::shared_ptr<hv::Button> saveButton_, submitButton_;
};
