/*
 * Builds a paged list of films and, over it, an overlay holding a dimmed area and the sign-up
 * sheet. Rows report back through the cell delegate: a sign-up fills the sheet and slides the
 * overlay to y 0, and a picture tap copies the addresses into photos_ for the browser to read. The
 * sheet reports back through its own delegate, which slides the overlay down or moves on to the
 * sign-up records. viewDidLoad creates everything the other methods use, so it has to run first.
 */
#include "campus/movies/MovieListViewController.h"

#include <algorithm>
#include <set>

#include "campus/movies/MovieTicketsViewController.h"
#include "core/Navigator.h"
#include "core/CampusCalendar.h"
#include "platform/core/Guarded.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kMovieSlide = 0.5;
// Taken off the screen height to size the row shown for an empty list: a screen 667 points high
// gives a row of 603.
constexpr double kMovieBarHeight = 64;
}  // namespace

MovieListViewController::MovieListViewController() {
    setHidesBottomBarWhenPushed(true);
}

MovieListViewController::~MovieListViewController() = default;

void MovieListViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("觀影報名");
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "觀影記錄", hv::BarButtonItem::Style::Plain,
        hv::guarded(this, [this](hv::BarButtonItem&) { pushToMyRecordOfMovieInfo(); })));
    const hv::Size screen = hv::Screen::mainSize();
    tab_ = std::make_shared<hv::TableView>(view()->bounds(), hv::TableView::Style::Plain);
    const double shade = 210.0 / 255;
    tab_->setBackgroundColor(hv::Color{shade, shade, shade, 1});
    view()->addSubview(tab_);

    // The overlay covers the screen's own area (under the bar) and waits below it.
    const double overlayHeight = view()->bounds().height();
    // Starting at y equal to the view's height puts the overlay just below the visible area, so it
    // is loaded but unseen until slideOverlay(0).
    myView_ = std::make_shared<hv::View>(hv::Rect(0, overlayHeight, screen.width, overlayHeight));
    myView_->setBackgroundColor(hv::Color{0, 0, 0, 0.3});
    // Covers only the part above the sheet, so the tap that closes the sheet is not attached to
    // the sheet's own area.
    dimming_ = std::make_shared<hv::View>(hv::Rect(0, 0, screen.width, overlayHeight - TicketSignUpSheet::kHeight));
    dimming_->setAccessibilityIdentifier(kDimmingId);
    dimming_->setAccessibilityLabel("收起");  // a tap on the dimmed list closes the sheet
    dimming_->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { dimmedAreaTapped(); })));
    myPayment_ = TicketSignUpSheet::make(screen.width);
    myPayment_->setRestY(overlayHeight - TicketSignUpSheet::kHeight);
    // The controller owns the sheet, so the sheet gets a weak pointer back; a strong one would
    // keep both alive for good. The same holds for the rows' delegate below.
    myPayment_->setDelegate(std::weak_ptr<TicketSignUpSheetDelegate>(hv::sharedFrom(this)));
    myView_->addSubview(dimming_);
    myView_->addSubview(myPayment_);
    view()->addSubview(myView_);
    myPayment_->queryPersonalInfo();

    ListModel::Options o{.path = kListPath, .rowsKey = "movieInfoList", .emptyText = kEmptyText,
                         .emptyRowHeight = screen.height - kMovieBarHeight};
    o.paging.total = PagedList::Total::AnswerTotal;
    // The offers are open to all: a failure only reports, it never asks for a login.
    o.paging.loginOnFailure = false;
    // The list is handed tab_, so the table must exist by now. The options are moved in and must
    // not be read after this line.
    list_ = RecordList<MovieOffer>::paged(ListModel::Host{tab_, weak_from_this(), {}, {}}, std::move(o));
    // A further page never repeats an offer already shown.
    list_->arrived = [this](std::vector<MovieOffer>& records, bool firstPage) {
        // Stays empty for a first page, because that page replaces the rows; checking against the
        // old rows would drop offers on every refresh.
        std::set<long long> shown;
        if (!firstPage)
            for (const auto& offer : list_->rows())
                if (offer.moviesInfoId) shown.insert(*offer.moviesInfoId);
        // insert() reports false for an id already in the set, and it also adds new ids on the
        // way, so repeats inside one page go too. With 5 and 6 shown, a page of 6, 7, 7 leaves a
        // single 7. Offers without an id cannot be compared and are kept.
        std::erase_if(records, [&](const MovieOffer& offer) {
            return offer.moviesInfoId && !shown.insert(*offer.moviesInfoId).second;
        });
    };
    list_->cell = [this](hv::TableView& table, MovieOffer& offer) {
        auto cell = MovieOfferCell::movieInfoCellWithTableView(table);
        // The day is read at each fill, so a row filled before midnight keeps its button state
        // until it is filled again.
        cell->setMovieInfo(offer, CampusCalendar::todayText());
        cell->setDelegate(std::weak_ptr<MovieOfferCellDelegate>(hv::sharedFrom(this)));
        return cell;
    };
    list_->height = [](const MovieOffer& offer) { return MovieOfferCell::heightFor(offer); };
}

void MovieListViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Runs on each appearance, not just the first, and needs the list_ made in viewDidLoad.
    list_->paging().appear();
}

// An exact comparison works because slideOverlay is given either the literal 0 or the view's
// height. Before viewDidLoad there is no overlay, and the answer is false.
bool MovieListViewController::sheetShown() const { return myView_ && myView_->frame().y() == 0; }

void MovieListViewController::slideOverlay(double y) {
    hv::View::animate(hv::Seconds(kMovieSlide), [this, y] {
        myView_->setFrame(hv::Rect(0, y, myView_->frame().width(), myView_->frame().height()));
    });
}

void MovieListViewController::signUpFor(const MovieOffer& offer) {
    // The sheet is filled before it slides in, so it never comes up showing the previous film.
    myPayment_->setPayMovieInfo(offer);
    slideOverlay(0);
}

void MovieListViewController::backToMovieInfoView() {
    // The sheet goes back to its resting place (it rises while a field is edited).
    myPayment_->setRestY(myView_->frame().height() - TicketSignUpSheet::kHeight);
    slideOverlay(view()->bounds().height());
}

void MovieListViewController::dimmedAreaTapped() {
    // While a field is being edited the tap does nothing, so the sheet stays up with its input.
    if (myPayment_->isEditingAField()) return;
    backToMovieInfoView();
}

void MovieListViewController::pushToMyRecordTVC() {
    slideOverlay(view()->bounds().height());
    // This also closes the sheet through backToMovieInfoView, aiming at the same position as the
    // slide above. The alert comes after the push, so the note is raised once the records screen
    // is on its way.
    pushToMyRecordOfMovieInfo();
    auto alert = std::make_shared<hv::AlertView>("提示", kSignedUpNote, "確定", std::vector<std::string>{},
                                                 hv::AlertView::Handler{});
    alert->show();
}

void MovieListViewController::pushToMyRecordOfMovieInfo() {
    // Editing ends first, so the keyboard is gone before the sheet returns to its resting place
    // and the next screen is pushed.
    view()->endEditing(true);
    backToMovieInfoView();
    Navigator::push(*this, MovieTicketsViewController::kStoryboard, MovieTicketsViewController::kIdentifier);
}

void MovieListViewController::showPicturesOf(const MovieOffer& offer) {
    // photos_ backs the data source methods, so it is rebuilt before the browser is created. The
    // browser starts at index 0 whichever picture was tapped, since the delegate call carries only
    // the offer.
    photos_.clear();
    for (const auto& picture : offer.affix) photos_.push_back(picture.url());
    auto browser = PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)), 0, false);
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> MovieListViewController::photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) {
    // Guards an index past the end; with no pictures even index 0 gives nullopt.
    if (index >= photos_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photos_[index]};
}
