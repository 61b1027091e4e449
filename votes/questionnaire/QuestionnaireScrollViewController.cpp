/*
 * Runs a questionnaire as one scrolling page, from loading to saving. An appearance sends the
 * request for questions or for given answers; the reply fills paperHeader_ and creatView lays the
 * page out from it. The row sources report edits, opened text rows and taps through callbacks,
 * which move the layout, note what the keyboard must not cover, or open another page. "完成" checks
 * the identity list and the shared question table, then saves and hands the result back to the
 * page below.
 */
#include "votes/questionnaire/QuestionnaireScrollViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "ui/bars/BackBarButton.h"
#include "votes/questionnaire/IdentityTableSource.h"
#include "votes/questionnaire/PersonalInfoView.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/questionnaire/QuestionTableSource.h"
#include "votes/questionnaire/QuestionView.h"

namespace {
constexpr const char* kScrollLoading = "加載中，請稍候...";
constexpr double kNavigationHeight = 64;
}  // namespace

// The table is made once and refilled by creatView; the question view's source and the check in
// finishBtnClick share this one object.
QuestionnaireScrollViewController::QuestionnaireScrollViewController() : table_(std::make_shared<QuestionTable>()) {
    setTitle("問卷調查");
}

void QuestionnaireScrollViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    const auto screen = hv::Screen::mainSize();
    scrollview_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 0, screen.width, view()->frame().height()));
    // sharedFrom(this) needs the controller to be owned by a shared_ptr already, which is why this
    // wiring is done here and not in the constructor.
    scrollview_->setScrollDelegate(std::weak_ptr<hv::ScrollViewDelegate>(hv::sharedFrom(this)));
    view()->addSubview(scrollview_);
    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { view()->endEditing(true); }));
    // Taps that close the keyboard must still reach the rows and buttons beneath.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);
    auto& center = hv::NotificationCenter::defaultCenter();
    std::weak_ptr<const void> owner = shared_from_this();
    center.addObserver(hv::Keyboard::DidShowNotification,
                       hv::guarded(this, [this](const hv::Notification& note) { keyboardDidShow(note); }), owner);
    center.addObserver(hv::Keyboard::WillHideNotification,
                       hv::guarded(this, [this](const hv::Notification&) { keyboardWillHide(); }), owner);
    BackBarButton::install(*this, hv::guarded(this, [this] { leftBarItemClick(); }));
}

void QuestionnaireScrollViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Back from a picture or an article: the answers stay.
    if (hasTap_) return;
    if (hasAnswer) queryAnswersByUserNoOrTerminalNo();
    else queryQuestionsByPaperNo();
}

void QuestionnaireScrollViewController::queryQuestionsByPaperNo() {
    QuestionnaireSheet::questionsRequest(*this)
        .needsNetwork(NetworkCheck::kMessageExclaimedHalfWidth)
        .busy(kScrollLoading)
        .send(this, &QuestionnaireScrollViewController::questionsArrived);
}

void QuestionnaireScrollViewController::queryAnswersByUserNoOrTerminalNo() {
    QuestionnaireSheet::answersRequest(*this)
        .needsNetwork(NetworkCheck::kMessageExclaimedHalfWidth)
        .busy(kScrollLoading)
        .send(this, &QuestionnaireScrollViewController::answersArrived);
}

void QuestionnaireScrollViewController::questionsArrived(const hv::Json& answer) {
    // Set before creatView, which reads it for the table, the heights and whether "完成" is placed.
    answers_ = false;
    paperHeader_ = QuestionnaireSheet::questionsPaper(answer);
    creatView();
}

void QuestionnaireScrollViewController::answersArrived(const hv::Json& answer) {
    answers_ = true;
    paperHeader_ = QuestionnaireSheet::answeredPaper(answer, *this);
    creatView();
}

std::shared_ptr<hv::Label> QuestionnaireScrollViewController::sectionLabel(const std::string& text, double y) {
    auto label = std::make_shared<hv::Label>(hv::Rect(10, y, 150, 30));
    label->setText(text);
    return label;
}

// Having a button is not enough: creatView makes one in every build but adds it to the scroll view
// only while answering.
bool QuestionnaireScrollViewController::finishPlaced() const {
    return finishBtn_ && finishBtn_->superview() == scrollview_.get();
}

// Call it only after paperHeader_ and answers_ are set. Everything added to the scroll view goes
// through placed_, so that the next build can take it out again; a view added outside that list
// would stay behind.
void QuestionnaireScrollViewController::creatView() {
    // A new load replaces the earlier build rather than piling on it.
    for (const auto& view : placed_) view->removeFromSuperview();
    placed_.clear();
    personalView_.reset();
    questionView_.reset();
    table_->setQuestions(paperHeader_.paperBodies, answers_);

    const double W = hv::Screen::mainSize().width;
    const double identityHeight = paperHeader_.calculateHeight() + 20;
    const double questionsHeight = paperHeader_.calculateHeightOfPaperBody(answers_) + 20;
    const bool identity = !paperHeader_.targetEmpProps.empty(), questions = !paperHeader_.paperBodies.empty();

    // Made even when it will not be placed, because openCell moves it without a null check.
    finishBtn_ = std::make_shared<hv::Button>();
    finishBtn_->setBackgroundColor(view()->tintColor());
    finishBtn_->setTitle("完成");
    finishBtn_->setTitleColor(hv::Color::white());
    MixUtil::setButtonType(*finishBtn_);
    finishBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control&) { finishBtnClick(); }));
    // A reply with neither identity questions nor questions leaves the page empty, without "完成".
    if (!identity && !questions) return;

    // With an identity height of 200 and a question height of 400, the identity view spans 50 to
    // 250, the second heading starts at 260 and the question view spans 300 to 700. While
    // answering, the button then spans 710 to 750 and the content ends at 760.
    double bottom = 0;
    if (identity) {
        placed_.push_back(sectionLabel("個人身份信息", questions ? 10 : 15));
        personalView_ = PersonalInfoView::initWithFrame(hv::Rect(0, 50, W, identityHeight));
        personalView_->source().keyBoardShowPer = hv::guarded(this, [this](double rowTop, hv::TextField& field) {
            height_ = rowTop + field.frame().maxY();
            identityFieldEdited_ = true;
        });
        // The source gets a pointer to the page's own list, the same one that finishBtnClick
        // checks, so paperHeader_ must outlive the view's use of it.
        personalView_->source().setTargetEmpProps(&paperHeader_.targetEmpProps, answers_);
        placed_.push_back(personalView_);
        bottom = identityHeight + 50;
    }
    if (questions) {
        const double top = identity ? identityHeight + 100 : 50;
        placed_.push_back(sectionLabel("調查問題", top - 40));
        questionView_ = QuestionView::initWithFrame(hv::Rect(0, top, W, questionsHeight));
        QuestionTableSource& source = questionView_->source();
        source.imgViewQuesName = hv::guarded(this, [this](const std::string& p) { imgViewQuesName(p); });
        source.pushQuesToWebViewWithUrl = hv::guarded(this, [this](const std::string& l) { pushQuesToWebViewWithUrl(l); });
        source.keyBoardShow = hv::guarded(this, [this](double rowTop, hv::TextView& box) {
            height_ = rowTop + box.frame().maxY();
            identityFieldEdited_ = false;
        });
        source.openCell = hv::guarded(this, [this] { openCell(kTextRowHeight); });
        source.closeCell = hv::guarded(this, [this] { openCell(-kTextRowHeight); });
        source.setTable(table_);
        placed_.push_back(questionView_);
        bottom = top + questionsHeight;
    }
    double contentHeight = bottom;
    // Given answers are only shown, so there is no button and the content ends with the last view.
    if (!answers_) {
        finishBtn_->setFrame(hv::Rect(15, bottom + 10, W - 30, 40));
        placed_.push_back(finishBtn_);
        contentHeight += 60;
    }
    for (const auto& view : placed_) scrollview_->addSubview(view);
    scrollview_->setContentSize(hv::Size{W, contentHeight});
}

// Grows the question view and shifts what lies below by the same amount; a negative value undoes
// it. In the example above, opening a 60-point row moves the button from 710 to 770 and the
// content end from 760 to 820. Leaving out the shift would let the grown view run under the
// button.
void QuestionnaireScrollViewController::openCell(double by) {
    if (!questionView_) return;
    questionView_->grow(by);
    hv::Rect button = finishBtn_->frame();
    button.origin.y += by;
    finishBtn_->setFrame(button);
    hv::Size content = scrollview_->contentSize();
    content.height += by;
    scrollview_->setContentSize(content);
}

void QuestionnaireScrollViewController::finishBtnClick() {
    view()->endEditing(true);
    if (saving_) return;
    auto result = AnswerCheck::check(paperHeader_.targetEmpProps, *table_,
                                     AnswerCheck::Rules{.otherAlwaysNeedsText = true, .shortAnswerByItemNo = true});
    if (!result.passed()) {
        MixUtil::showError(result.failure);
        return;
    }
    // One tap, one sheet: "完成" stays off until the save has answered.
    saving_ = true;
    finishBtn_->setEnabled(false);
    QuestionnaireSheet::saveRequest(paperHeader_, *this, result)
        .send(this, &QuestionnaireScrollViewController::saved)
        .orElse(&QuestionnaireScrollViewController::saveFailed);
}

// Both replies must clear saving_ and enable the button, since finishBtnClick returns early while
// the flag is set.
void QuestionnaireScrollViewController::saved(const hv::Json&) {
    saving_ = false;
    finishBtn_->setEnabled(true);
    QuestionnaireSheet::handBack(*this, *this);
}

void QuestionnaireScrollViewController::saveFailed(const hv::HttpError& error) {
    // The answers stay; the person may save again.
    saving_ = false;
    finishBtn_->setEnabled(true);
    ErrorMessage::showError(error, false, this);
}

// answers_ has to be tested first: loaded answers give each question an entry, which
// anythingEntered would take for something typed.
void QuestionnaireScrollViewController::leftBarItemClick() {
    QuestionnaireSheet::leave(*this,
                              !answers_ && QuestionnaireSheet::anythingEntered(paperHeader_.targetEmpProps, *table_));
}

void QuestionnaireScrollViewController::scrollViewDidScroll(hv::ScrollView& scrollView) {
    // The page position of the lowest visible point, leaving out the bottom inset.
    const double seen = scrollView.contentOffset().y + scrollView.bounds().height() - scrollView.contentInset().bottom;
    // On a 568-point screen with a 504-point scroll view, no inset and an offset of 100, seen is
    // 604 and beyond is 604 - 568 + 64 = 100, the offset itself.
    const double beyond = seen - hv::Screen::mainSize().height + kNavigationHeight;
    if (beyond > 0) move_ = beyond;
}

// The edited element is lifted just above the keyboard; where the page rested comes
// back when the keyboard goes.
void QuestionnaireScrollViewController::keyboardDidShow(const hv::Notification& note) {
    const double keyboard = hv::Keyboard::frameFromUserInfo(note.userInfo, hv::Keyboard::FrameEndKey).height();
    double top = 0;
    // height_ counts from the top of the view that holds the edited element, so that view's own
    // top is added to get a position on the page.
    if (identityFieldEdited_) top = personalView_ ? personalView_->frame().y() : 0;
    else top = questionView_ ? questionView_->frame().y() : 0;
    const double bottom = height_ + top;
    // With a 216-point keyboard, a 568-point screen, move_ at 0 and the element's bottom at 350,
    // this gives 216 + 350 + 64 - 568 = 62. Scrolled by 62, the element ends at 288 in the scroll
    // view, or 352 on the screen, exactly where the keyboard begins.
    const double beyond = keyboard + bottom - move_ + kNavigationHeight - hv::Screen::mainSize().height;
    // The element already stands clear of the keyboard, so the page is not moved.
    if (beyond <= 0) return;
    preMove_ = move_;
    scrollview_->setContentOffset(hv::Point{scrollview_->contentOffset().x, move_ + beyond}, true);
}

void QuestionnaireScrollViewController::keyboardWillHide() {
    view()->endEditing(true);
    scrollview_->setContentOffset(hv::Point{scrollview_->contentOffset().x, preMove_}, true);
}

void QuestionnaireScrollViewController::imgViewQuesName(const std::string& picture) {
    if (picture.empty()) {
        MixUtil::showError("照片連結為空！");
        return;
    }
    // This fills photosArray_, from which the browser is served through the two data source
    // methods.
    QuestionnaireSheet::openPicture(*this, std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), picture,
                                    photosArray_);
    // Keeps viewWillAppear from loading again on return, which would rebuild the page and drop the
    // answers entered.
    hasTap_ = true;
}

std::optional<PhotoBrowserPhoto> QuestionnaireScrollViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                           std::size_t index) {
    if (index >= photosArray_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photosArray_[index]};
}

// The flag is set only if the article page was really pushed; otherwise the next appearance loads
// as usual.
void QuestionnaireScrollViewController::pushQuesToWebViewWithUrl(const std::string& link) {
    if (QuestionnaireSheet::openArticle(*this, link)) hasTap_ = true;
}
