/*
 * Ties each exam screen's identifier to a factory for its class, all under the one storyboard name
 * that ExamStartViewController passes to Navigator when it pushes the next screen.
 */
#include "learning/exams/ExamRegistration.h"

#include "learning/exams/ExamBoard.h"
#include "learning/exams/ExamEmptyViewController.h"
#include "learning/exams/ExamQuestionsViewController.h"
#include "learning/exams/ExamRecordViewController.h"
#include "learning/exams/ExamReportViewController.h"
#include "learning/exams/ExamStartViewController.h"
#include "platform/ui/Storyboard.h"

namespace {
template <class Screen>
void registerExamScreen(const char* identifier) {
    // The factory captures nothing and makes a new screen at each call, so a paper set on one
    // screen is not carried over to the next.
    hv::Storyboard::registerController(ExamBoard::kStoryboard, identifier, [] { return std::make_shared<Screen>(); });
}
}  // namespace

void registerExams() {
    registerExamScreen<ExamRecordViewController>(ExamBoard::kExamRecord);
    registerExamScreen<ExamStartViewController>(ExamBoard::kExamStart);
    registerExamScreen<ExamQuestionsViewController>(ExamBoard::kExamQuestions);
    registerExamScreen<ExamEmptyViewController>(ExamBoard::kExamEmpty);
    registerExamScreen<ExamReportViewController>(ExamBoard::kExamReport);
}
