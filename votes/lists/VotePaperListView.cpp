/*
 * Shows the papers of one kind in a table whose loading and paging are done by a RecordList. This
 * view supplies the hooks that list calls: request path, parameters, cell, row height and
 * selection. Path, token and user number are looked up inside hooks, so a login or logout takes
 * effect without rebuilding the view. A selection goes through chosen, which finds the row's cover
 * and passes paper and image to the delegate. The constructor leaves the list unset, so the
 * factory has to run setUp before papers, paging or refreshing are used.
 */
#include "votes/lists/VotePaperListView.h"

#include "core/AppDelegate.h"
#include "core/records/User.h"
#include "platform/foundation/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "votes/lists/VotePaperCell.h"
#include "votes/questionnaire/QuestionnaireCell.h"

VotePaperListView::VotePaperListView(hv::Rect frame, Kind kind) : hv::View(frame), kind_(kind) {}

std::shared_ptr<VotePaperListView> VotePaperListView::votesViewWithHeight(Kind kind, double height,
                                                                          std::weak_ptr<hv::ViewController> owner) {
    // setUp takes a shared pointer to this view, which needs a shared owner to exist already; the
    // constructor could not do that work.
    auto view = std::make_shared<VotePaperListView>(hv::Rect(0, 0, hv::Screen::mainSize().width, height), kind);
    view->setUp(std::move(owner));
    return view;
}

std::string VotePaperListView::pathFor(Kind kind, bool loggedIn) {
    if (kind == Kind::Unanswered)
        return loggedIn ? "au/questionnaire_queryPaperNoJoinWhenLogin.action"
                        : "nau/questionnaire_queryPaperNoJoinWhenNoLogin.action";
    if (kind == Kind::Answered)
        return loggedIn ? "au/questionnaire_queryPaperJoinedWhenLogin.action"
                        : "nau/questionnaire_queryPaperJoinedWhenNoLogin.action";
    // Unlike the questionnaire paths, which switch between au/ and nau/, the vote paths keep au/
    // in both login states.
    if (kind == Kind::NotJoined)
        return loggedIn ? "au/vote_queryPaperNoJoinWhenLogin.action" : "au/vote_queryPaperNoJoinWhenNoLogin.action";
    return loggedIn ? "au/vote_queryPaperJoinedWhenLogin.action" : "au/vote_queryPaperJoinedWhenNoLogin.action";
}

const char* VotePaperListView::emptyTextOf(Kind kind) {
    switch (kind) {
        case Kind::NotJoined: return "暫無未投票信息";
        case Kind::Joined: return "暫無已投票信息";
        case Kind::Unanswered: return "暫無未答問卷";
        case Kind::Answered: return "暫無已答問卷";
    }
    // Reached only by a value outside the four kinds.
    return "";
}

double VotePaperListView::rowHeight(const PaperHeader& paper) {
    double h = PaperHeader::calculateHeightWithString(paper.target, 14);
    // The purpose starts at 87, so h + 100 leaves 13 below it.
    if (paper.imageUrl.empty()) return h + 100;
    // The cover ends at 87 + 86 = 173, so a short text gets 181, leaving 8 below the cover. From h
    // = 74 on, h + 100 is at least 174 and still clears it.
    return h <= 73 ? 181 : h + 100;
}

void VotePaperListView::setUp(std::weak_ptr<hv::ViewController> owner) {
    const double W = hv::Screen::mainSize().width;
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, frame().height() - 20));
    tableView_->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("bg_paper_main")));
    addSubview(tableView_);

    // This starting path assumes a login; the path hook set below chooses by the actual login
    // state.
    ListModel::Options o{.path = pathFor(kind_, true),
                         .rowsKey = "paperHeads",
                         .emptyText = emptyTextOf(kind_),
                         .emptyRowHeight = kEmptyRowHeight,
                         .layout = ListModel::Layout::SectionPerRecord};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    o.paging.loginOnFailure = false;
    list_ = RecordList<PaperHeader>::paged(ListModel::Host{tableView_, std::move(owner), {}, hv::sharedFrom(this)},
                                           std::move(o));
    // Both paths lie in the login group; the token goes only with a login.
    list_->paging().adjustRequest = [](ServerRequest& request) { request.withToken(AppDelegate::shared().isLogined()); };
    // The list is this view's own and lives no longer than it.
    list_->path = [this] { return pathFor(kind_, AppDelegate::shared().isLogined()); };
    // The terminal number goes with each request; the user number is added only when a stored user
    // has one that is not empty.
    list_->params = [] {
        hv::Json params{{"terminalNo", hv::Device::identifierForVendor()}};
        if (auto user = User::stored(); user && !user->userNo.empty()) params["userNo"] = user->userNo;
        return params;
    };
    list_->cell = [questionnaire = questionnaires()](hv::TableView& table, PaperHeader& paper) {
        std::shared_ptr<VotePaperCell> cell = questionnaire ? QuestionnaireCell::questionnaireCellWithTableView(table)
                                                            : VotePaperCell::votesTVCellWithTableView(table);
        // Slightly transparent, so the table's background picture shows through the row.
        cell->setBackgroundColor(hv::Color{1, 1, 1, 0.8});
        cell->tableViewWithPaperHeader(paper, questionnaire);
        return cell;
    };
    list_->height = [](const PaperHeader& paper) { return rowHeight(paper); };
    list_->onSelect([this](const PaperHeader& paper) { chosen(paper); });
}

std::optional<double> VotePaperListView::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    // Each paper is a section of its own, so this header height is the gap between papers; the
    // first has none above it.
    return section == 0 ? 0.0 : 10.0;
}

void VotePaperListView::beginToRefresh() { list_->refresh(); }

void VotePaperListView::chosen(const PaperHeader& paper) {
    hv::ImagePtr image;
    // The selection hook gives the record without its index, so the row is found again by paper
    // number, and the first match wins. A paper no longer in the list still reaches the delegate,
    // with a null image.
    for (std::size_t i = 0; i < papers().size(); ++i)
        if (papers()[i].paperNo == paper.paperNo) {
            tableView_->deselectRowAtIndexPath(list_->pathOf(i), true);
            if (auto cell = std::dynamic_pointer_cast<VotePaperCell>(tableView_->cellForRowAtIndexPath(list_->pathOf(i))))
                image = cell->image();
            break;
        }
    // The delegate is held weakly; once it is gone the choice is dropped.
    if (auto delegate = delegate_.lock()) delegate->votePaperChosen(*this, paper, image);
}
