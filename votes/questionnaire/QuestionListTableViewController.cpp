/*
 * Loads a questionnaire, shows it for answering or reading, and sends the answers. When the screen
 * appears it asks for the open or the answered paper; the reply lands in showPaper, which fills
 * paperHeader_ and table_ and reloads. The row cells are given those same objects, so what a
 * person enters is there for finishBtnClick to check and save without being collected from the
 * cells. Section numbers depend on what the paper holds and have to be read through sections().
 * The cells' callbacks also note where editing takes place, which keyboardDidShow uses to scroll.
 */
#include "votes/questionnaire/QuestionListTableViewController.h"

#include "core/ErrorMessage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/bars/BackBarButton.h"
#include "ui/forms/DiscardQuestion.h"
#include "votes/article/VoteArticleViewController.h"
#include "votes/questionnaire/AnswerCheck.h"
#include "votes/questionnaire/PersonalInfoCell.h"
#include "votes/questionnaire/QuestionCell.h"
#include "votes/questionnaire/QuestionTableSource.h"
#include "votes/questionnaire/IdentityTableSource.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"
#include "votes/questionnaire/QuestionnairePaths.h"
#include "votes/records/PaperPictures.h"

namespace {
constexpr const char* kQuestionnaireSaving = "保存中，請稍候。。。";
}  // namespace

QuestionListTableViewController::QuestionListTableViewController() : table_(std::make_shared<QuestionTable>()) {
    setTitle("問卷調查");
}

void QuestionListTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("bg_paper_question")));
    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { view()->endEditing(true); }));
    // The tap ends editing but still goes on to what lies under it, so options and buttons in the
    // table keep working.
    tap->setCancelsTouchesInView(false);
    tableView()->addGestureRecognizer(tap);
    auto& center = hv::NotificationCenter::defaultCenter();
    // shared_from_this() needs the screen to be owned by a shared_ptr already, which is not yet so
    // in the constructor. The weak pointer does not keep the screen alive.
    std::weak_ptr<const void> owner = shared_from_this();
    center.addObserver(hv::Keyboard::DidShowNotification,
                       hv::guarded(this, [this](const hv::Notification&) { keyboardDidShow(); }), owner);
    center.addObserver(hv::Keyboard::WillHideNotification,
                       hv::guarded(this, [this](const hv::Notification&) { keyboardWillHide(); }), owner);

    BackBarButton::install(*this, hv::guarded(this, [this] { leftBarItemClick(); }));
}

// Loading replaces paperHeader_, which holds the identity answers, so it must not run when the
// person merely comes back from a page opened here.
void QuestionListTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    empCellHeight_ = 0;
    // Back from a picture or an article: the answers stay.
    if (hasTap_) return;
    // hasAnswer picks the request; answers_, set when the reply comes, tells which kind of paper
    // is on show.
    if (hasAnswer) queryAnswersByUserNoOrTerminalNo();
    else queryQuestionsByPaperNo();
}

void QuestionListTableViewController::queryQuestionsByPaperNo() {
    QuestionnaireSheet::questionsRequest(*this).send(this, &QuestionListTableViewController::questionsArrived);
}

void QuestionListTableViewController::queryAnswersByUserNoOrTerminalNo() {
    QuestionnaireSheet::answersRequest(*this).send(this, &QuestionListTableViewController::answersArrived);
}

void QuestionListTableViewController::questionsArrived(const hv::Json& answer) {
    // Has to be set before showPaper, which passes it to table_ and reloads the rows that read it.
    answers_ = false;
    showPaper(QuestionnaireSheet::questionsPaper(answer));
}

void QuestionListTableViewController::answersArrived(const hv::Json& answer) {
    answers_ = true;
    // The screen itself is passed along with the reply, as it was for the request.
    showPaper(QuestionnaireSheet::answeredPaper(answer, *this));
}

void QuestionListTableViewController::showPaper(PaperHeader paper) {
    // Assigned in place, so the address of targetEmpProps held by an identity cell still leads to
    // the current list. The reload comes last, once both the header and table_ are up to date.
    paperHeader_ = std::move(paper);
    table_->setQuestions(paperHeader_.paperBodies, answers_);
    tableView()->reloadData();
}

// Empty parts are left out and the rest move up: an open paper with questions but no identity part
// gives Questions as 0 and Finish as 1. Before a paper arrives the list is empty, so "完成" does not
// appear alone.
std::vector<QuestionListTableViewController::Section> QuestionListTableViewController::sections() const {
    std::vector<Section> shown;
    if (!paperHeader_.targetEmpProps.empty()) shown.push_back(Section::Identity);
    if (!paperHeader_.paperBodies.empty()) shown.push_back(Section::Questions);
    if (!shown.empty() && !hasAnswer) shown.push_back(Section::Finish);
    return shown;
}

std::optional<double> QuestionListTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    auto shown = sections();
    if (path.section >= shown.size()) return 0.0;
    switch (shown[path.section]) {
        // Also stores the height, because keyboardDidShow needs it to place a question's box that
        // lies below this row.
        case Section::Identity: return empCellHeight_ = paperHeader_.calculateHeight() + 20;
        // The same sum sets the inner table's frame in cellForRowAtIndexPath. Change both
        // together, or the table, which does not scroll, is cut off or leaves a gap; the identity
        // row's 20 works the same way.
        case Section::Questions: return paperHeader_.calculateHeightOfPaperBody(true) + 50;
        case Section::Finish: return 60.0;
    }
    return 0.0;
}

std::optional<double> QuestionListTableViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    auto shown = sections();
    if (section >= shown.size()) return 0.0;
    return shown[section] == Section::Finish ? 5.0 : 50.0;
}

hv::ViewPtr QuestionListTableViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    auto shown = sections();
    if (section >= shown.size()) return nullptr;
    const double W = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, 50));
    header->setBackgroundColor(hv::Color::white());
    // The finish section gets a bare white strip without a label.
    if (shown[section] == Section::Finish) return header;
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 15, W - 16, 21));
    label->setText(shown[section] == Section::Identity ? "個人身份信息" : "調查問題");
    header->addSubview(label);
    return header;
}

hv::TableViewCellPtr QuestionListTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto shown = sections();
    // A section past the end is treated as Finish, so that a cell is returned in every case.
    Section section = path.section < shown.size() ? shown[path.section] : Section::Finish;
    if (section == Section::Identity) {
        auto cell = PersonalInfoCell::personalInfoCellWithTableView(table);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->tableView()->setFrame(hv::Rect(0, 0, table.frame().width(), paperHeader_.calculateHeight() + 20));
        // Set on each use because the cell may be a reused one. It stores the lower edge of the
        // edited field and that it is an identity field, for keyboardDidShow to read.
        cell->source().keyBoardShowPer = hv::guarded(this, [this](double rowTop, hv::TextField& field) {
            height_ = rowTop + field.frame().height();
            identityFieldEdited_ = true;
        });
        // The cell gets the address of the screen's own list, so a tick or picker choice changes
        // paperHeader_ directly. answers_ locks the fields of an answered paper.
        cell->source().setTargetEmpProps(&paperHeader_.targetEmpProps, answers_);
        return cell;
    }
    if (section == Section::Questions) {
        auto cell = QuestionCell::questionCellWithPaperBody(table);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->tableView()->setFrame(
            hv::Rect(0, 0, table.frame().width(), paperHeader_.calculateHeightOfPaperBody(true) + 50));
        QuestionTableSource& source = cell->source();
        source.imgViewQuesName = hv::guarded(this, [this](const std::string& p) { imgViewQuesName(p); });
        source.pushQuesToWebViewWithUrl = hv::guarded(this, [this](const std::string& l) { pushQuesToWebViewWithUrl(l); });
        // The counterpart of the identity callback: clearing the flag makes keyboardDidShow add
        // the identity row's height.
        source.keyBoardShow = hv::guarded(this, [this](double rowTop, hv::TextView& box) {
            height_ = rowTop + box.frame().height();
            identityFieldEdited_ = false;
        });
        // The cell shares table_ with this screen, so AnswerCheck and the save read the very
        // object the inner table works on.
        source.setTable(table_);
        return cell;
    }
    // Not reused: a new cell and button are made each time, and finishButton_ follows the latest
    // one.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "finishCell");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    finishButton_ = std::make_shared<hv::Button>();
    finishButton_->setFrame(hv::Rect(15, 8, table.frame().width() - 30, 40));
    finishButton_->setBackgroundColor(view()->tintColor());
    finishButton_->setTitle("完成");
    finishButton_->setTitleColor(hv::Color::white());
    // A reload during a save builds a new button, which must start disabled as well.
    finishButton_->setEnabled(!saving_);
    MixUtil::setButtonType(*finishButton_);
    finishButton_->addTarget(hv::ControlEvent::TouchUpInside,
                             hv::guarded(this, [this](hv::Control&) { finishBtnClick(); }));
    cell->contentView()->addSubview(finishButton_);
    return cell;
}

void QuestionListTableViewController::finishBtnClick() {
    view()->endEditing(true);
    // Guards the save itself, whatever state the button is in.
    if (saving_) return;
    // Checked before saving_ is set, so a failed check shows its message and leaves "完成" ready for
    // another try.
    auto result = AnswerCheck::check(paperHeader_.targetEmpProps, *table_);
    if (!result.passed()) {
        MixUtil::showError(result.failure);
        return;
    }
    // One tap, one sheet: "完成" stays off until the save has answered.
    saving_ = true;
    // The button is null until the finish row has been built for the first time.
    if (finishButton_) finishButton_->setEnabled(false);
    // Both outcomes must clear saving_, or finishBtnClick would return early from then on.
    QuestionnaireSheet::saveRequest(paperHeader_, *this, result)
        .busy(kQuestionnaireSaving)
        .send(this, &QuestionListTableViewController::saved)
        .orElse(&QuestionListTableViewController::saveFailed);
}

void QuestionListTableViewController::saved(const hv::Json&) {
    // Cleared before handBack, so the screen is no longer in its saving state when control leaves
    // it.
    saving_ = false;
    if (finishButton_) finishButton_->setEnabled(true);
    QuestionnaireSheet::handBack(*this, *this);
}

void QuestionListTableViewController::saveFailed(const hv::HttpError& error) {
    // The answers stay; the person may save again.
    saving_ = false;
    if (finishButton_) finishButton_->setEnabled(true);
    ErrorMessage::showError(error, false, this);
}

void QuestionListTableViewController::leftBarItemClick() {
    // An answered paper passes false without looking at the entries, since there is nothing
    // unsaved in it; an open one passes whether anything was entered.
    QuestionnaireSheet::leave(*this, !answers_ && QuestionnaireSheet::anythingEntered(paperHeader_.targetEmpProps, *table_));
}

void QuestionListTableViewController::imgViewQuesName(const std::string& picture) {
    if (picture.empty()) return;
    // photosArray_ goes along with the picture's name, and photoBrowserPhotoAtIndex later serves
    // the browser from it. The browser is given this screen as a weak data source.
    QuestionnaireSheet::openPicture(*this, std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), picture,
                                    photosArray_);
    // Makes viewWillAppear skip loading on the way back, which would wipe the answers.
    hasTap_ = true;
}

std::optional<PhotoBrowserPhoto> QuestionListTableViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                         std::size_t index) {
    // An index past the list gives no photo instead of reading beyond its end.
    if (index >= photosArray_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photosArray_[index]};
}

void QuestionListTableViewController::pushQuesToWebViewWithUrl(const std::string& link) {
    // The flag is set only when openArticle reports true; otherwise no page was left to come back
    // from and loading stays as it was.
    if (QuestionnaireSheet::openArticle(*this, link)) hasTap_ = true;
}

// The edited element is brought above the keyboard: an identity field by its own
// place, a question's box below the identity row.
void QuestionListTableViewController::keyboardDidShow() {
    // With height_ = 134 an identity field scrolls to 74. A question's box at the same height_
    // below an identity row of 200 scrolls to 244, because its position is counted from the inner
    // table's top.
    double y = identityFieldEdited_ ? height_ - 60 : height_ + empCellHeight_ - 90;
    // An element near the top gives a negative offset (40 - 60 = -20), which is raised to 0 so the
    // table is not pulled below its start.
    tableView()->setContentOffset(hv::Point{0, std::max(0.0, y)}, true);
}

// Ends editing in the view as well, so that no field stays the edited one once the keyboard goes.
void QuestionListTableViewController::keyboardWillHide() {
    view()->endEditing(true);
}
