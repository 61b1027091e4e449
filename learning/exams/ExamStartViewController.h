#pragma once
#include <memory>
#include <optional>
#include <string>

#include "learning/exams/ExamPaper.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class Label;
}  // namespace hv

// The page before an exam: it loads the paper (a fresh one, or the saved exam when
// one is continued) and shows its name, scores, time allowance, today's date and the
// make-up attempts left. Looking costs no attempt and starts no clock; an attempt
// already under way shows the time it has left. Its start button opens the paper
// exam, the report exam, or the empty-exam page for a paper without items; it waits
// for the paper.
class ExamStartViewController : public hv::ViewController {
public:
    static constexpr const char* kPaperOperation = "courseTest_queryTestPaper.action";
    static constexpr const char* kSavedOperation = "courseTest_queryTest.action";

    struct Exam {
        std::string coursewareNo;
        std::optional<long long> testType;  // 1 paper exam, else a report exam
        std::string isSubmit;               // "N": a saved exam is continued
        std::optional<long long> testTime;  // attempts the list row carried
        int selectedSegmentIndex = 0;
    };

    ExamStartViewController();
    void setExam(Exam exam) { exam_ = std::move(exam); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void startExam();

    const std::shared_ptr<hv::Label>& coursewareName() const { return coursewareName_; }
    const std::shared_ptr<hv::Label>& examDate() const { return examDate_; }
    const std::shared_ptr<hv::Label>& totalScore() const { return totalScore_; }
    const std::shared_ptr<hv::Label>& passScore() const { return passScore_; }
    const std::shared_ptr<hv::Label>& testLength() const { return testLength_; }
    const std::shared_ptr<hv::Label>& restTime() const { return restTime_; }
    const std::shared_ptr<hv::Button>& startButton() const { return start_; }

private:
    void query();
    void paperArrived(const hv::Json& answer);

    Exam exam_;
    ExamPaper paper_;
    std::shared_ptr<hv::Label> coursewareName_, examDate_, totalScore_, passScore_, testLength_, restTime_;
    std::shared_ptr<hv::Button> start_;
};
