#include "votes/questionnaire/QuestionListTableViewController.h"

#include "core/ErrorMessage.h"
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
#include "ui/forms/DiscardQuestion.h"
#include "votes/article/VoteArticleViewController.h"
#include "votes/questionnaire/AnswerCheck.h"
#include "votes/questionnaire/PersonalInfoCell.h"
#include "votes/questionnaire/QuestionCell.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"
#include "votes/questionnaire/QuestionnairePaths.h"
#include "votes/records/PaperPictures.h"

namespace {
constexpr const char* kQuestionnaireSaving = "保存中，請稍候。。。";

// The paper of a reply with answers: every question and identity question keeps its
// first stored answer (an empty one when none is stored).
PaperHeader withFirstAnswers(const hv::Json& bodies, const hv::Json& identity, PaperHeader paper) {
    paper.paperBodies = bodies.is_array() ? hv::recordsFromJson<PaperBody>(bodies) : std::vector<PaperBody>{};
    paper.targetEmpProps =
        identity.is_array() ? hv::recordsFromJson<TargetEmpProp>(identity) : std::vector<TargetEmpProp>{};
    for (auto& body : paper.paperBodies) body.paperAnsBodies.resize(1);
    for (auto& prop : paper.targetEmpProps) prop.ansEmpInfos.resize(1);
    return paper;
}
}  // namespace

QuestionListTableViewController::QuestionListTableViewController() : table_(std::make_shared<QuestionTable>()) {
    setTitle("問卷調查");
}

void QuestionListTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("bg_paper_question")));
    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { view()->endEditing(true); }));
    tap->setCancelsTouchesInView(false);
    tableView()->addGestureRecognizer(tap);

    auto back = std::make_shared<hv::Button>();
    back->setFrame(hv::Rect(0, 0, 100, 30));
    back->setTitle("返回");
    back->setTitleColor(hv::Color::gray(), hv::ControlState::Highlighted);
    back->setImage(hv::Image::named("leftwhite_arrow"));
    back->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { leftBarItemClick(); }));
    navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withCustomView(back));
    navigationItem().setHidesBackButton(true);
}

void QuestionListTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Back from a picture or an article: the answers stay.
    if (hasTap_) return;
    if (hasAnswer) queryAnswersByUserNoOrTerminalNo();
    else queryQuestionsByPaperNo();
}

void QuestionListTableViewController::queryQuestionsByPaperNo() {
    ServerRequest::post(QuestionnairePaths::now(kQuestionsOperation))
        .params(hv::Json{{"paperNo", paperNo}})
        .withToken(true)
        .send(this, &QuestionListTableViewController::questionsArrived);
}

void QuestionListTableViewController::queryAnswersByUserNoOrTerminalNo() {
    hv::Json params;
    std::string path;
    if (paperIsRealName == "Y") {
        auto user = User::stored();
        path = kAnswersByUserPath;
        params = hv::Json{{"paperNo", paperNo}, {"userNo", user ? user->userNo : std::string()}};
    } else {
        path = QuestionnairePaths::now(kAnswersByTerminalOperation);
        params = hv::Json{{"terminalNo", hv::Device::identifierForVendor()}, {"paperNo", paperNo}};
    }
    ServerRequest::post(path).params(std::move(params)).withToken(true).send(
        this, &QuestionListTableViewController::answersArrived);
}

void QuestionListTableViewController::questionsArrived(const hv::Json& answer) {
    const hv::Json* head = hv::jsonFind(answer, "paperHead");
    PaperHeader paper = head && head->is_object() ? hv::recordFromJson<PaperHeader>(*head) : PaperHeader{};
    // A paper to answer starts with no answers, whatever the reply carries.
    for (auto& body : paper.paperBodies) body.paperAnsBodies.clear();
    for (auto& prop : paper.targetEmpProps) prop.ansEmpInfos.clear();
    answers_ = false;
    showPaper(std::move(paper));
}

void QuestionListTableViewController::answersArrived(const hv::Json& answer) {
    answers_ = true;
    const hv::Json empty = hv::Json::array();
    if (paperIsRealName == "Y") {
        const hv::Json* head = hv::jsonFind(answer, "paperHead");
        PaperHeader paper = head && head->is_object() ? hv::recordFromJson<PaperHeader>(*head) : PaperHeader{};
        const hv::Json* bodies = head ? hv::jsonFind(*head, "paperBodies") : nullptr;
        const hv::Json* identity = head ? hv::jsonFind(*head, "targetEmpProps") : nullptr;
        showPaper(withFirstAnswers(bodies ? *bodies : empty, identity ? *identity : empty, std::move(paper)));
        return;
    }
    const hv::Json* bodies = hv::jsonFind(answer, "paperBodies");
    const hv::Json* identity = hv::jsonFind(answer, "targetEmpProps");
    showPaper(withFirstAnswers(bodies ? *bodies : empty, identity ? *identity : empty, PaperHeader{}));
}

void QuestionListTableViewController::showPaper(PaperHeader paper) {
    paperHeader_ = std::move(paper);
    table_->setQuestions(paperHeader_.paperBodies, answers_);
    tableView()->reloadData();
}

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
        case Section::Identity: return paperHeader_.calculateHeight() + 20;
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
    if (shown[section] == Section::Finish) return header;
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 15, W - 16, 21));
    label->setText(shown[section] == Section::Identity ? "個人身份信息" : "調查問題");
    header->addSubview(label);
    return header;
}

hv::TableViewCellPtr QuestionListTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto shown = sections();
    Section section = path.section < shown.size() ? shown[path.section] : Section::Finish;
    if (section == Section::Identity) {
        auto cell = PersonalInfoCell::personalInfoCellWithTableView(table);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->tableView()->setFrame(hv::Rect(0, 0, table.frame().width(), paperHeader_.calculateHeight() + 20));
        cell->setTargetEmpProps(&paperHeader_.targetEmpProps, answers_);
        return cell;
    }
    if (section == Section::Questions) {
        auto cell = QuestionCell::questionCellWithPaperBody(table);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->tableView()->setFrame(
            hv::Rect(0, 0, table.frame().width(), paperHeader_.calculateHeightOfPaperBody(true) + 50));
        cell->imgViewQuesName = hv::guarded(this, [this](const std::string& p) { imgViewQuesName(p); });
        cell->pushQuesToWebViewWithUrl = hv::guarded(this, [this](const std::string& l) { pushQuesToWebViewWithUrl(l); });
        cell->setTable(table_);
        return cell;
    }
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "finishCell");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    finishButton_ = std::make_shared<hv::Button>();
    finishButton_->setFrame(hv::Rect(15, 8, table.frame().width() - 30, 40));
    finishButton_->setBackgroundColor(view()->tintColor());
    finishButton_->setTitle("完成");
    finishButton_->setTitleColor(hv::Color::white());
    finishButton_->setEnabled(!saving_);
    MixUtil::setButtonType(*finishButton_);
    finishButton_->addTarget(hv::ControlEvent::TouchUpInside,
                             hv::guarded(this, [this](hv::Control&) { finishBtnClick(); }));
    cell->contentView()->addSubview(finishButton_);
    return cell;
}

void QuestionListTableViewController::finishBtnClick() {
    view()->endEditing(true);
    if (saving_) return;
    auto result = AnswerCheck::check(paperHeader_.targetEmpProps, *table_);
    if (!result.passed()) {
        MixUtil::showError(result.failure);
        return;
    }
    const bool realName = paperHeader_.isRealName == "Y";
    hv::Json body{{"paperNo", paperNo}};
    if (!realName) body = hv::Json{{"terminalNo", hv::Device::identifierForVendor()}, {"paperNo", paperNo}};
    body["ansEmpInfos"] = result.identityAnswers;
    body["paperAnsBodies"] = result.questionAnswers;
    // One tap, one sheet: "完成" stays off until the save has answered.
    saving_ = true;
    if (finishButton_) finishButton_->setEnabled(false);
    ServerRequest::post(realName ? kSaveByUserPath : kSaveByTerminalPath)
        .params(std::move(body))
        .withToken(realName)
        .busy(kQuestionnaireSaving)
        .send(this, &QuestionListTableViewController::saved)
        .orElse(&QuestionListTableViewController::saveFailed);
}

void QuestionListTableViewController::saved(const hv::Json&) {
    saving_ = false;
    if (finishButton_) finishButton_->setEnabled(true);
    MixUtil::showSuccess("您的問卷已提交，感謝您的參與!");
    auto* nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    for (std::size_t i = 1; i < stack.size(); ++i) {
        if (stack[i].get() != this) continue;
        if (auto description = std::dynamic_pointer_cast<QuestionnaireDescriptionViewController>(stack[i - 1])) {
            PaperHeader answered = description->onePaperHeader();
            answered.valueDesc = paperValueDesc;
            answered.deptdesc = paperdeptdesc;
            answered.attendance = paperReaders;
            answered.attendance = std::to_string(answered.attendanceCount() + 1);
            description->setOnePaperHeader(std::move(answered));
            description->setHasAnswer(true);
        }
        break;
    }
    nav->popViewControllerAnimated(true);
}

void QuestionListTableViewController::saveFailed(const hv::HttpError& error) {
    // The answers stay; the person may save again.
    saving_ = false;
    if (finishButton_) finishButton_->setEnabled(true);
    ErrorMessage::showError(error, false, this);
}

bool QuestionListTableViewController::anythingEntered() const {
    for (const auto& prop : paperHeader_.targetEmpProps)
        if (!prop.ansEmpInfos.empty()) return true;
    for (std::size_t i = 0; i < table_->questions().size(); ++i) {
        const PaperBody& question = table_->questions()[i];
        if (question.isShortAnswer()) {
            if (!hv::Text::trim(table_->shortAnswerText(i)).empty()) return true;
        } else if (!question.paperAnsBodies.empty() || !table_->openOthers(i).empty()) {
            return true;
        }
    }
    return false;
}

void QuestionListTableViewController::leftBarItemClick() {
    auto close = hv::guarded(this, [this] {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    });
    if (answers_ || !anythingEntered()) {
        close();
        return;
    }
    DiscardQuestion::ask(close);
}

void QuestionListTableViewController::imgViewQuesName(const std::string& picture) {
    if (picture.empty()) return;
    photosArray_ = {PaperPictures::fullUrl(picture)};
    auto browser = PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), 0, true);
    hasTap_ = true;
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> QuestionListTableViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                         std::size_t index) {
    if (index >= photosArray_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photosArray_[index]};
}

void QuestionListTableViewController::pushQuesToWebViewWithUrl(const std::string& link) {
    auto pushed = Navigator::push<VoteArticleViewController>(*this, "Service", VoteArticleViewController::kIdentifier,
                                                             [&](VoteArticleViewController& page) {
                                                                 page.setAnsLink(link);
                                                                 page.setTitle("內容詳情");
                                                             });
    if (pushed) hasTap_ = true;
}
