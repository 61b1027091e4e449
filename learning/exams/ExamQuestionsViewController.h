#pragma once
#include <memory>
#include <string>
#include <vector>

#include "learning/exams/ExamPaper.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class BarButtonItem;
class Button;
class Label;
class ProgressView;
struct HttpError;
}  // namespace hv
class ExamQuestionPage;

// A paper exam: a page per question swiped sideways, a countdown, page buttons, a
// counter and a progress bar. Opening it takes the attempt up on the server, and the
// countdown runs from the time the server grants, with the server's clock. "保存" saves the answers and leaves the exam open;
// "提交" saves and submits, as does the countdown when the time runs out. Saves run
// one at a time: a submission asked for during a save follows it. After a save or a
// submission the screen returns to the exam list.
class ExamQuestionsViewController : public hv::ViewController, public hv::ScrollViewDelegate {
public:
    static constexpr const char* kSaveOperation = "courseTest_saveTest.action";
    static constexpr const char* kUpdateOperation = "courseTest_updateTest.action";
    static constexpr const char* kSubmitOperation = "courseTest_submitTest.action";

    ExamQuestionsViewController();
    ~ExamQuestionsViewController() override;
    void setPaper(ExamPaper paper) { paper_ = std::move(paper); }
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

    void saveInit();
    void submitInit();
    void lastQueBtnClick();
    void nextQueBtnClick();

    // The answers as they go to the server: per question "id", "value" and "score".
    hv::Json answers() const;
    long long secondsLeft() const { return secondsLeft_; }

    const std::vector<std::shared_ptr<ExamQuestionPage>>& pages() const { return pages_; }
    const std::shared_ptr<hv::Label>& countdown() const { return countdown_; }
    const std::shared_ptr<hv::Label>& counter() const { return counter_; }
    const std::shared_ptr<hv::ProgressView>& progress() const { return progress_; }
    const std::shared_ptr<hv::Button>& lastButton() const { return lastButton_; }
    const std::shared_ptr<hv::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<hv::BarButtonItem>& saveItem() const { return saveItem_; }
    const std::shared_ptr<hv::BarButtonItem>& submitItem() const { return submitItem_; }

private:
    void takeUp();
    void takenUp(const hv::Json& answer);
    void takeUpFailed(const hv::HttpError& error);
    // Back in the foreground: the countdown stood still while the app was suspended, the
    // server's clock did not. Its time left is asked again and taken.
    void askTimeLeft();
    void timeLeftArrived(const hv::Json& answer);
    void timeLeftRefused(const hv::HttpError& error);
    bool leaveWhenTimeIsUp(const hv::HttpError& error);
    // The server refused what the page asked: back on the list with its reason.
    void endRefused(const hv::HttpError& error);
    void tick();
    void save(bool submit);
    void saved(const hv::Json& answer, bool fresh);
    void saveFailed(const hv::HttpError& error);
    void submitted(const hv::Json& answer);
    void submitFailed(const hv::HttpError& error);
    void showPage(std::size_t page);
    void setPageButtons();
    void finish(const char* message);
    hv::Json updatedBodies(const hv::Json& answers) const;
    double scoreOf(long long type) const;

    ExamPaper paper_;
    hv::Json bodies_ = hv::Json::array();  // the saved bodies of the head in hand
    long long secondsLeft_ = 0;
    hv::ScopedTimer timer_;
    hv::ObserverToken activeObserver_ = 0;
    std::size_t page_ = 0;
    bool saving_ = false;         // a save or a submission is under way
    bool submitting_ = false;     // the save under way goes on to submit
    bool submitQueued_ = false;   // a submission was asked for during a plain save
    std::vector<std::shared_ptr<ExamQuestionPage>> pages_;
    std::shared_ptr<hv::Label> title_, countdown_, counter_;
    std::shared_ptr<hv::ScrollView> pager_;
    std::shared_ptr<hv::ProgressView> progress_;
    std::shared_ptr<hv::Button> lastButton_, nextButton_;
    std::shared_ptr<hv::BarButtonItem> saveItem_, submitItem_;
};
