/*
 * Ties the learning module's screen identifiers to factories, so that other code can open a screen
 * by board and identifier without knowing its class. Most screens go through one template that
 * makes them empty; the detail page and the reader take their input from the JSON values passed
 * along when they are opened. The same function also hands the app's shared services two hooks
 * into the download centre, so that code outside the module can pause and count downloads.
 */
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
#include "account/LoginViewController.h"
#include "learning/catalogue/FavoriteViewController.h"
#include "learning/detail/AddCommentViewController.h"
#include "learning/study/LearnerMeViewController.h"
#include "learning/study/LearnerProfileViewController.h"
#include "learning/study/RankingsViewController.h"
#include "learning/study/StudyRecordsViewController.h"
#include "learning/detail/CourseCommentsViewController.h"
#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/offline/DownloadsViewController.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/study/CourseAvPlayerViewController.h"
#include "learning/study/MovieControllerViewController.h"
#include "learning/study/ReaderDocument.h"
#include "learning/study/ReaderViewController.h"
#include "core/AppServices.h"
#include "platform/ui/Storyboard.h"

namespace {

// Screen must have a constructor without arguments and be a view controller. Each call of the
// factory makes a fresh instance, so no state carries over from an earlier visit. The board is
// fixed here, which is why the screens of the "Direct" board are registered in full below.
template <class Screen>
void registerScreen(const char* identifier) {
    hv::Storyboard::registerController(LearningBoard::kStoryboard, identifier,
                                       [] { return std::make_shared<Screen>(); });
}

}  // namespace

// Has to run before the frame loads its view: the frame makes each tab by its identifier and
// leaves out one it gets no screen for. The order of the calls does not set the order of the tabs,
// which comes from the frame's own table.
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
    // The values page pushes this identifier and fills the result in as an
    // AttributeCoursewareViewController, so the class registered here and the type used there must
    // change together.
    registerScreen<AttributeCoursewareViewController>(LearningBoard::kAttributeCourseware);
    registerExams();
    // The learner's own page and what it opens; logging out there logs in again here.
    registerScreen<LearnerMeViewController>(LearningBoard::kMe);
    registerScreen<FavoriteViewController>(LearningBoard::kFavorites);
    registerScreen<LearnerProfileViewController>(LearningBoard::kProfile);
    registerScreen<StudyRecordsViewController>(LearningBoard::kStudyRecords);
    registerScreen<RankingsViewController>(LearningBoard::kRankings);
    registerScreen<LoginViewController>(LearningBoard::kLogin);
    // The courseware page, its comments and the rating form take the courseware's number.
    hv::Storyboard::registerController(
        LearningBoard::kStoryboard, LearningBoard::kDetail,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto page = std::make_shared<CoursewareDetailViewController>();
            // The key must match the one LearningBoard::openCoursewareDetail puts in the values.
            // The number is set before the page leaves the factory, so whoever receives the page
            // finds it already in place.
            page->setCoursewareNo(hv::jsonText(values, "coursewareNo"));
            return page;
        }));
    // These two factories take no values, so the courseware's number cannot come through them and
    // has to be set on the finished screen. Their identifiers stand in the classes themselves, not
    // in LearningBoard.
    registerScreen<CourseCommentsViewController>(CourseCommentsViewController::kIdentifier);
    registerScreen<AddCommentViewController>(AddCommentViewController::kIdentifier);
    // Studying: the player the chapters open, the downloads page the tab bar opens.
    hv::Storyboard::registerController(LearningBoard::kDirect, LearningBoard::kPlayer,
                                       [] { return std::make_shared<CourseAvPlayerViewController>(); });
    registerScreen<MovieControllerViewController>(LearningBoard::kOlderPlayer);
    // The reader takes the path of a PDF file.
    hv::Storyboard::registerController(
        LearningBoard::kDirect, LearningBoard::kReader,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            // The document is made first and the reader is built around it, so "path" has to be
            // among the values at the moment the screen is opened.
            return ReaderViewController::initWithReaderDocument(
                ReaderDocument::withDocumentFilePath(hv::jsonText(values, "path"), ""));
        }));
    hv::Storyboard::registerController(LearningBoard::kDirect, LearningBoard::kDownloads,
                                       [] { return std::make_shared<DownloadsViewController>(); });
    // Leaving for the background pauses the downloads; the frame waits for them.
    auto& services = AppServices::shared();
    // Neither hook captures anything; each fetches the shared download centre when it is called,
    // so registering does not touch the centre, and the count is the one at the time of asking.
    services.pauseAllDownloads = [] { FileCacheCenter::shared().pauseAllSession(); };
    services.currentDownloadTaskNum = [] { return FileCacheCenter::shared().getCurrentTaskNum(); };
}
