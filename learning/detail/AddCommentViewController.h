#pragma once
#include <memory>
#include <optional>
#include <string>

#include "learning/catalogue/CoursewareModel.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class ImageView;
class Label;
struct HttpError;
}  // namespace hv
class StarRatingView;

// Rates one courseware with up to five stars in half steps and a comment of at most
// 200 characters, saved as one grade log; pops itself once saved.
class AddCommentViewController : public hv::ViewController, public hv::TextViewDelegate {
public:
    static constexpr const char* kIdentifier = "addCommentVC";
    static constexpr const char* kSaveOperation = "addCoursewareGradeLog.action";
    static constexpr std::size_t kMaxLength = 200;  // UTF-16 units, as the server counts
    static constexpr const char* kPlaceholder = "请输入你的評論內容,寫下你對此課程/講師的看法,長度小於200字";

    void setCoursewareNo(std::string coursewareNo) { coursewareNo_ = std::move(coursewareNo); }
    void viewDidLoad() override;

    void queryCourseware();
    void setCoursewareModel(const CoursewareModel& courseware);
    void starRatingView(double score);
    void doneClick();
    void textViewDidChange(hv::TextView& textView) override;
    // Moves the form up while the comment is typed, so that the keyboard leaves it in sight.
    void textViewDidBeginEditing(hv::TextView& textView) override;
    void textViewDidEndEditing(hv::TextView& textView) override;
    // The height the keyboard (with its bar) takes from the bottom of the form.
    static constexpr double kKeyboardHeight = 231;

    const std::string& userScore() const { return userScore_; }
    const std::shared_ptr<StarRatingView>& starView() const { return starView_; }
    const std::shared_ptr<hv::TextView>& textView() const { return textView_; }
    const std::shared_ptr<hv::Label>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<hv::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<hv::Button>& submitBtn() const { return submitBtn_; }

private:
    void coursewareArrived(const hv::Json& answer);
    void saved(const hv::Json& answer);
    void saveFailed(const hv::HttpError& error);

    std::string coursewareNo_;
    std::string userScore_ = "5";
    std::optional<double> restingY_;  // where the form stood before it moved for the keyboard
    std::shared_ptr<hv::ImageView> headImage_;
    std::shared_ptr<hv::Label> titleLabel_, scoreLabel_, placeholderLabel_;
    std::shared_ptr<StarRatingView> starView_;
    std::shared_ptr<hv::TextView> textView_;
    std::shared_ptr<hv::Button> submitBtn_;
};
