/*
 * Loads the items of a paper, lets the user tick them and posts the vote. Appearing fetches the
 * items until the user has opened a picture or an article; itemsArrived then builds one layout per
 * item, each shown in a table section of its own. The section number is the shared key: it indexes
 * cellArray_ and the items of paperHeader_, and selected_ holds it, so the three must stay in
 * step. Ticks are kept twice, in selected_ for counting and in the item records for the save body.
 * After a save the result is handed to the page below and this page pops itself.
 */
#include "votes/voting/VoteItemsViewController.h"

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/bars/BackBarButton.h"
#include "ui/forms/DiscardQuestion.h"
#include "votes/article/VoteArticleViewController.h"
#include "votes/description/VoteDescriptionViewController.h"
#include "votes/records/PaperAnswers.h"
#include "votes/records/PaperPictures.h"
#include "votes/voting/VoteItemCell.h"
#include "votes/voting/VoteItemLayout.h"

namespace {
constexpr const char* kSavingText = "保存中，請稍候。。。";
}  // namespace

VoteItemsViewController::VoteItemsViewController() { setTitle("投票"); }

std::string VoteItemsViewController::limitText(const PaperHeader& paper) {
    return "(最多投" + std::to_string(paper.voteLimit()) + "票)";
}

void VoteItemsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("bg_paper_question")));
    auto tap = std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { view()->endEditing(true); }));
    // Without this the recognizer, which covers the whole view, would swallow the taps meant for
    // the rows.
    tap->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(tap);

    BackBarButton::install(*this, hv::guarded(this, [this] { leftBarItemClick(); }));

    voteButton_ = hv::BarButtonItem::withTitle("投票", hv::BarButtonItem::Style::Plain,
                                               hv::guarded(this, [this](hv::BarButtonItem&) { finishBtnClick(); }));
    // The width leaves 20 over, which the two flexible spaces share, so the button sits in the
    // middle.
    voteButton_->setWidth(hv::Screen::mainSize().width - 20);
    setToolbarItems({hv::BarButtonItem::withSystemItem(hv::BarButtonItem::SystemItem::FlexibleSpace), voteButton_,
                     hv::BarButtonItem::withSystemItem(hv::BarButtonItem::SystemItem::FlexibleSpace)});
}

// A new query would end in itemsArrived, which clears selected_; hasTap_ prevents that after a
// picture or article was opened. On the first appearance the answer is still outstanding, so the
// toolbar can show before the items do.
void VoteItemsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Back from a picture or an article: the choices stay.
    if (!hasTap_) queryQuestionsByPaperNo();
    showToolbar(!hasAnswer && !nothingToVote());
}

// The toolbar belongs to the navigation controller, not to this page, so it would stay visible on
// the next page if it were not hidden here.
void VoteItemsViewController::viewWillDisappear(bool animated) {
    hv::TableViewController::viewWillDisappear(animated);
    showToolbar(false);
}

void VoteItemsViewController::showToolbar(bool shown) {
    if (auto* nav = navigationController()) nav->setToolbarHidden(!shown);
}

// An empty paperNo means that no answer has arrived yet, which does not count as having nothing to
// vote on.
bool VoteItemsViewController::nothingToVote() const {
    return !paperHeader_.paperNo.empty() && paperHeader_.paperBodies.empty() && paperHeader_.targetEmpProps.empty();
}

void VoteItemsViewController::queryQuestionsByPaperNo() {
    ServerRequest::post(kItemsPath)
        .params(hv::Json{{"paperNo", paperNo}})
        .withToken(true)
        .send(this, &VoteItemsViewController::itemsArrived);
}

void VoteItemsViewController::itemsArrived(const hv::Json& answer) {
    cellArray_.clear();
    selected_.clear();
    const hv::Json* head = hv::jsonFind(answer, "paperHead");
    paperHeader_ = head && head->is_object() ? hv::recordFromJson<PaperHeader>(*head) : PaperHeader{};
    // nothingToVote needs a paper number to tell an empty answer from one still awaited, so the
    // requested number fills the gap, also when the answer has no usable paperHead.
    if (paperHeader_.paperNo.empty()) paperHeader_.paperNo = paperNo;
    if (nothingToVote()) showToolbar(false);
    for (std::size_t k = 0; k < paperHeader_.paperBodies.size(); ++k) {
        auto layout = VoteItemLayout::votesTableViewCellHeight();
        cellArray_.push_back(layout);
        // Set before setPaperBody, because an item without a picture calls it from inside that
        // call. The table may then still have fewer sections than k + 1, hence the second check;
        // the reloadData after the loop draws those rows. For a picture that arrives later, this
        // reload makes the table ask for the new height.
        layout->refreshTable = hv::guarded(this, [this, k] {
            if (k < cellArray_.size() && tableView()->numberOfSections() > k)
                tableView()->reloadRowsAtIndexPaths({hv::IndexPath{k, 0}});
        });
        layout->setPaperBody(paperHeader_.paperBodies[k]);
    }
    tableView()->reloadData();
}

std::optional<double> VoteItemsViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.section < cellArray_.size() ? cellArray_[path.section]->cellHeight : 0.0;
}

std::optional<double> VoteItemsViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section != 0) return 0.0;
    return PaperHeader::calculateHeightWithString(paperTitle, 20) + 31;
}

hv::ViewPtr VoteItemsViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section != 0) return nullptr;
    const double W = hv::Screen::mainSize().width;
    double h = PaperHeader::calculateHeightWithString(paperTitle, 20);
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, h + 15));
    header->setBackgroundColor(hv::Color::white());
    auto title = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, h));
    title->setFont(hv::Font::systemFontOfSize(20));
    title->setTextAlignment(hv::TextAlignment::Center);
    title->setNumberOfLines(0);
    title->setText(paperTitle);
    auto limit = std::make_shared<hv::Label>(hv::Rect(0, h + 12, W, 15));
    limit->setFont(hv::Font::systemFontOfSize(10));
    limit->setTextColor(hv::Color::red());
    limit->setTextAlignment(hv::TextAlignment::Center);
    limit->setText(limitText(paperHeader_));
    header->addSubview(title);
    header->addSubview(limit);
    return header;
}

hv::TableViewCellPtr VoteItemsViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = VoteItemCell::votesTableViewCellWithTableView(table);
    cell->setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    if (path.section >= cellArray_.size()) return cell;
    const VoteItemLayout& layout = *cellArray_[path.section];
    cell->setCellHeight(layout);
    // paperBody is empty until the row is complete, so until then both strings are empty and a tap
    // on the picture does nothing. The closures hold copies and do not depend on the layout.
    std::string link = layout.paperBody ? layout.paperBody->answerAUrl : std::string();
    std::string picture = layout.paperBody ? layout.paperBody->answerADesc : std::string();
    cell->btnClick = hv::guarded(this, [this, link] { pushToWebViewWithUrl(link); });
    cell->imgViewTap = hv::guarded(this, [this, picture] { imgViewName(picture); });
    // The tick comes from the item record, so it survives the row reload that follows a picture's
    // arrival.
    cell->setChosen(path.section < paperHeader_.paperBodies.size() && paperHeader_.paperBodies[path.section].voteChosen());
    return cell;
}

void VoteItemsViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (path.section >= paperHeader_.paperBodies.size()) return;
    PaperBody& item = paperHeader_.paperBodies[path.section];
    // The cast gives null when the table has no cell for the row; the choice is recorded all the
    // same and drawn when the cell is next built.
    auto cell = std::dynamic_pointer_cast<VoteItemCell>(table.cellForRowAtIndexPath(path));
    // Unticking is tested before the limit, so it still works when the limit is reached. With a
    // limit of 2 and sections 0 and 3 chosen, a tap on 5 shows the error; a tap on 3 removes it,
    // and then 5 fits.
    if (selected_.count(path.section)) {
        selected_.erase(path.section);
        PaperAnswers::unchooseVoteItem(item);
        if (cell) cell->setChosen(false);
        return;
    }
    if (static_cast<long long>(selected_.size()) < paperHeader_.voteLimit()) {
        selected_.insert(path.section);
        PaperAnswers::chooseVoteItem(item);
        if (cell) cell->setChosen(true);
        return;
    }
    MixUtil::showError("最多只能投" + std::to_string(paperHeader_.voteLimit()) + "票!");
}

void VoteItemsViewController::finishBtnClick() {
    view()->endEditing(true);
    // One tap, one vote: the button stays off until the save has answered.
    if (saving_) return;
    if (selected_.empty()) {
        MixUtil::showError("您還未進行選擇");
        return;
    }
    // Set only after the empty check, so a refused tap does not lock the button. Both saved and
    // saveFailed must clear the flag and enable the button again.
    saving_ = true;
    voteButton_->setEnabled(false);
    ServerRequest::post(kSavePath)
        .params(PaperAnswers::voteBody(paperHeader_, paperNo))
        .withToken(true)
        .busy(kSavingText)
        .send(this, &VoteItemsViewController::saved)
        .orElse(&VoteItemsViewController::saveFailed);
}

void VoteItemsViewController::saved(const hv::Json&) {
    saving_ = false;
    voteButton_->setEnabled(true);
    MixUtil::showSuccess("您的投票已提交，感謝您的參與!");
    auto* nav = navigationController();
    if (!nav) return;
    // The search needs this page still on the stack, so it has to come before the pop. It starts
    // at 1 because the page of interest is the one at i - 1; if that is of another type, the page
    // just pops.
    const auto& stack = nav->viewControllers();
    for (std::size_t i = 1; i < stack.size(); ++i) {
        if (stack[i].get() != this) continue;
        if (auto description = std::dynamic_pointer_cast<VoteDescriptionViewController>(stack[i - 1])) {
            PaperHeader voted = paperHeader_;
            // These two texts were handed to this page separately, so they are put into the copy
            // before it replaces the description page's header.
            voted.valueDesc = paperValueDesc;
            voted.deptdesc = paperdeptdesc;
            description->setOnePaperHeader(std::move(voted));
            description->setHasAnswer(true);
        }
        break;
    }
    nav->popViewControllerAnimated(true);
}

void VoteItemsViewController::saveFailed(const hv::HttpError& error) {
    // The choices stay; the user may save again.
    saving_ = false;
    voteButton_->setEnabled(true);
    ErrorMessage::showError(error, false, this);
}

// Leaving would lose unsaved ticks, so the user is asked first; with none chosen the page closes
// at once.
void VoteItemsViewController::leftBarItemClick() {
    auto close = hv::guarded(this, [this] {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    });
    if (selected_.empty()) {
        close();
        return;
    }
    DiscardQuestion::ask(close);
}

void VoteItemsViewController::imgViewName(const std::string& picture) {
    if (picture.empty()) return;
    // Filled before the browser is made, since the browser takes its count and photos from this
    // list. It gets only a weak pointer and so does not keep this page alive.
    photosArray_ = {PaperPictures::fullUrl(picture)};
    auto browser = PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), 0, true);
    hasTap_ = true;
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> VoteItemsViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) {
    if (index >= photosArray_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photosArray_[index]};
}

void VoteItemsViewController::pushToWebViewWithUrl(const std::string& link) {
    // The setup lambda captures link by reference, so it must run before this call returns. If
    // nothing was pushed, hasTap_ is left as it was.
    auto pushed = Navigator::push<VoteArticleViewController>(*this, kStoryboard, VoteArticleViewController::kIdentifier,
                                                             [&](VoteArticleViewController& page) {
                                                                 page.setAnsLink(link);
                                                                 page.setTitle("內容詳情");
                                                             });
    if (pushed) hasTap_ = true;
}
