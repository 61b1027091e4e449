#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/PhotoBrowser.h"
#include "votes/questionnaire/QuestionnaireSheet.h"
#include "votes/records/PaperHeader.h"

namespace hv {
class Button;
class Label;
class View;
struct HttpError;
struct Notification;
}  // namespace hv
class PersonalInfoView;
class QuestionTable;
class QuestionView;

// Answering a questionnaire on one scrolling page: the identity questions, the
// questions and "完成" placed one below the other. It loads, checks and saves as the
// answering table does, grows by a row when an Other text opens, and scrolls what is
// being edited above the keyboard.
class QuestionnaireScrollViewController : public hv::ViewController,
                                          public hv::ScrollViewDelegate,
                                          public PhotoBrowserDataSource,
                                          public QuestionnaireOpening {
public:
    static constexpr const char* kIdentifier = "questionListScrollVC";
    static constexpr double kTextRowHeight = 60;

    QuestionnaireScrollViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryQuestionsByPaperNo();
    void queryAnswersByUserNoOrTerminalNo();
    void creatView();
    void finishBtnClick();
    void leftBarItemClick();

    const PaperHeader& paperHeader() const { return paperHeader_; }
    const std::shared_ptr<hv::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<PersonalInfoView>& personalView() const { return personalView_; }
    const std::shared_ptr<QuestionView>& questionView() const { return questionView_; }
    const std::shared_ptr<hv::Button>& finishBtn() const { return finishBtn_; }
    // Whether "完成" is placed (only while answering).
    bool finishPlaced() const;

    void scrollViewDidScroll(hv::ScrollView& scrollView) override;
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photosArray_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

private:
    void questionsArrived(const hv::Json& answer);
    void answersArrived(const hv::Json& answer);
    void saved(const hv::Json& answer);
    void saveFailed(const hv::HttpError& error);
    void openCell(double by);
    void keyboardDidShow(const hv::Notification& note);
    void keyboardWillHide();
    void imgViewQuesName(const std::string& picture);
    void pushQuesToWebViewWithUrl(const std::string& link);
    std::shared_ptr<hv::Label> sectionLabel(const std::string& text, double y);

    std::shared_ptr<hv::ScrollView> scrollview_;
    PaperHeader paperHeader_;
    std::shared_ptr<QuestionTable> table_;
    std::shared_ptr<PersonalInfoView> personalView_;
    std::shared_ptr<QuestionView> questionView_;
    std::shared_ptr<hv::Button> finishBtn_;
    std::vector<std::shared_ptr<hv::View>> placed_;  // what the last build put in the scroll view
    bool answers_ = false, hasTap_ = false, saving_ = false;
    // The edited element: its bottom within its view, and whether it is an identity field.
    double height_ = 0;
    bool identityFieldEdited_ = false;
    double move_ = 0, preMove_ = 0;
    std::vector<std::string> photosArray_;
};
