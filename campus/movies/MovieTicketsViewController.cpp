/*
 * Shows the employee's sign-ups in a table whose rows, paging and row lookup are kept by a
 * RecordList. viewDidLoad creates that list and sets how a record becomes a cell, a height and an
 * id; viewWillAppear then tells the paging that the screen is up. A swipe is first checked by
 * canEditRowAtIndexPath, then commitEditingStyle posts the delete and takes the row out once the
 * server has answered.
 */
#include "campus/movies/MovieTicketsViewController.h"

#include "campus/movies/MovieTicketCell.h"
#include "core/ServerRequest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

MovieTicketsViewController::MovieTicketsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

MovieTicketsViewController::~MovieTicketsViewController() = default;

void MovieTicketsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("我的觀影記錄");
    ListModel::Options o{.path = kListPath, .rowsKey = "userMoviesList", .emptyText = kEmptyText,
                         .emptyRowHeight = hv::Screen::mainSize().height - 64};
    o.paging.total = PagedList::Total::AnswerTotal;
    // A failed page only reports; of this screen only a failed delete opens the login.
    o.paging.loginOnFailure = false;
    list_ = RecordList<MovieTicketRecord>::paged(*this, std::move(o));
    list_->cell = [](hv::TableView& table, MovieTicketRecord& record) {
        auto cell = MovieTicketCell::myRecordMovieTVCWithTableView(table);
        cell->setPersonalMovieRecord(record);
        return cell;
    };
    list_->height = [](const MovieTicketRecord& record) { return MovieTicketCell::heightFor(record); };
    // A record without an id gives an empty optional here; canEditRowAtIndexPath refuses it too,
    // as there would be nothing to send.
    list_->id = [](const MovieTicketRecord& record) { return record.userMoviesId; };
}

void MovieTicketsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->paging().appear();
}

hv::ViewPtr MovieTicketsViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    const double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, 16));
    const double shade = 230.0 / 255;
    header->setBackgroundColor(hv::Color{shade, shade, shade, 1});
    // The label and its band are 16 high, the same figure heightForHeaderInSection returns; change
    // them together.
    auto label = std::make_shared<hv::Label>(hv::Rect(0, 0, width, 16));
    label->setText(kSwipeHint);
    label->setTextColor(hv::Color::gray());
    label->setFont(hv::Font::systemFontOfSize(12));
    header->addSubview(label);
    return header;
}

bool MovieTicketsViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // A path with no record gives null, so that is tested first. Status "1" or an expired one
    // passes, "2" to "4" do not.
    const MovieTicketRecord* record = list_->at(path);
    return record && record->userMoviesId && record->deletable();
}

void MovieTicketsViewController::commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style,
                                                    hv::IndexPath path) {
    // Repeating the check here also protects the two dereferences below, of the record and of its
    // optional id.
    if (style != hv::TableViewCellEditingStyle::Delete || !canEditRowAtIndexPath(table, path)) return;
    // The record goes by its own id: a reload may have moved its row since the swipe.
    const long long id = *list_->at(path)->userMoviesId;
    ServerRequest::post(kDeletePath)
        .params(hv::Json{{"userMovieId", id}})
        .busy(kDeletingText)
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, id](const hv::Json&) { list_->removeId(id); });
}
