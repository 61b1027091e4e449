#include "learning/LearningRegistration.h"

#include "learning/LearningBoard.h"
#include "learning/LearningTabBarController.h"
#include "learning/catalogue/AttributeCoursewareViewController.h"
#include "learning/catalogue/AttributeValuesViewController.h"
#include "learning/catalogue/ClassCoursewareViewController.h"
#include "learning/catalogue/ClassListViewController.h"
#include "learning/catalogue/ClassSideMenuViewController.h"
#include "learning/catalogue/CoursewareSearchViewController.h"
#include "learning/catalogue/LearningHomeViewController.h"
#include "learning/exams/ExamRegistration.h"
#include "platform/ui/Storyboard.h"

namespace {

template <class Screen>
void registerScreen(const char* identifier) {
    hv::Storyboard::registerController(LearningBoard::kStoryboard, identifier,
                                       [] { return std::make_shared<Screen>(); });
}

}  // namespace

void registerLearning() {
    registerScreen<LearningTabBarController>(LearningBoard::kFrame);
    // The frame's tabs.
    registerScreen<LearningHomeViewController>(LearningBoard::kHome);
    registerScreen<ClassListViewController>(LearningBoard::kClasses);
    registerScreen<ClassSideMenuViewController>(LearningBoard::kSideMenu);
    registerScreen<CoursewareSearchViewController>(LearningBoard::kSearch);
    // What the catalogue's lists open.
    registerScreen<ClassCoursewareViewController>(LearningBoard::kClassCourseware);
    registerScreen<AttributeValuesViewController>(LearningBoard::kAttributeValues);
    registerScreen<AttributeCoursewareViewController>(LearningBoard::kAttributeCourseware);
    registerExams();
}
