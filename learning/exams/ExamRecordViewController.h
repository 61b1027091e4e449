#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "learning/exams/ExamOnLineModel.h"
#include "learning/exams/ResultQueryModel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/lists/RecordList.h"

class FlatSegmentedControl;

// The exam tab: the exams one can take (online exams) and the results, two lists
// side by side under a segment control, each ten a page with its own pull-down and
// load-more footer. Both load page 1 each time the tab comes into view with a network.
// A row's button opens the exam start page. Logged out, the tab asks nothing: the
// login opens once over it, and backing out of it leaves the tab as it is.
class ExamRecordViewController : public hv::ViewController,
                                 public hv::ScrollViewDelegate,
                                 public LoginViewControllerDelegate {
public:
    using OnlineList = RecordList<ExamOnLineModel>;
    using ResultList = RecordList<ResultQueryModel>;
    static constexpr const char* kCourseOperation = "courseTest_queryTestCourse.action";
    static constexpr const char* kScoreOperation = "courseTest_queryTestScore.action";

    ExamRecordViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;
    void backAndSkip(LoginViewController& login) override;

    // Opens the start page of an exam; `selectedSegmentIndex` goes along.
    void click(const std::string& coursewareNo, std::optional<long long> testType, const std::string& isSubmit,
               std::optional<long long> testTime);
    void pageChange();

    const std::shared_ptr<FlatSegmentedControl>& segment() const { return segment_; }
    const std::shared_ptr<hv::ScrollView>& scrollView() const { return scrollView_; }
    OnlineList& online() { return *online_; }
    ResultList& results() { return *results_; }
    const std::shared_ptr<hv::TableView>& examTable() const { return examTable_; }
    const std::shared_ptr<hv::TableView>& resultTable() const { return resultTable_; }

private:
    void load();

    LoginGate loginGate_;
    bool loginAsked_ = false;  // the login was offered since the tab was last logged in
    std::shared_ptr<FlatSegmentedControl> segment_;
    std::shared_ptr<hv::ScrollView> scrollView_;
    std::shared_ptr<hv::TableView> examTable_, resultTable_;
    std::shared_ptr<OnlineList> online_;
    std::shared_ptr<ResultList> results_;
};
