#pragma once
#include <memory>
#include <string>

#include "learning/detail/CoursewareStudyDelegate.h"
#include "learning/study/UserStuLogModel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The learner's study records, ten a page, under the total time studied; a row opens
// its courseware's page, which reports the study back so that the row shows it.
class StudyRecordsViewController : public hv::TableViewController, public CoursewareStudyDelegate {
public:
    static constexpr const char* kIdentifier = "userStudyRecord";
    static constexpr const char* kOperation = "studyRecord.action";

    StudyRecordsViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void updateStudyInfo(std::int32_t studyLength, std::int32_t totalStudyRate) override;
    // "您的總學習時長：…" of whole seconds.
    static std::string totalText(long long seconds);

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;

    RecordList<UserStuLogModel>& records() { return *list_; }

private:
    void openDetail(const UserStuLogModel& record);

    std::shared_ptr<RecordList<UserStuLogModel>> list_;
    std::string currentUserNo_;
    std::string currentCoursewareNo_;
    long long userStudyLength_ = 0;  // seconds
    bool loaded_ = false;
};
