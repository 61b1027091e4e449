#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campus/movies/MovieOffer.h"
#include "campus/movies/MovieOfferCell.h"
#include "campus/movies/TicketSignUpSheet.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/lists/RecordList.h"

// The films on offer ("觀影報名"), with their pictures in a photo browser, the sign-up
// sheet sliding up over the dimmed list, and the bar's "觀影記錄" to the employee's
// sign-ups. The home page keeps the screen, so its rows outlive a visit and are
// refreshed on each.
class MovieListViewController : public hv::ViewController,
                                public MovieOfferCellDelegate,
                                public TicketSignUpSheetDelegate,
                                public PhotoBrowserDataSource {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "goToMovieVC";
    static constexpr const char* kListPath = "hr_nau/MoviesApply_queryMovieInfoNew.action";
    static constexpr const char* kEmptyText = "暫無新的電影信息";
    static constexpr const char* kSignedUpNote = "提交成功，請於報名截止日期前到單位助理處付款";
    static constexpr const char* kDimmingId = "movieSheetDimming";

    MovieListViewController();
    ~MovieListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::vector<MovieOffer>& offers() const { return list_->rows(); }
    const std::shared_ptr<hv::TableView>& tableView() const { return tab_; }
    const std::shared_ptr<TicketSignUpSheet>& sheet() const { return myPayment_; }
    const std::shared_ptr<hv::View>& overlay() const { return myView_; }
    bool sheetShown() const;

    // "觀影記錄".
    void pushToMyRecordOfMovieInfo();
    // A tap on the dimmed list above the sheet: closes it unless a field is being edited.
    void dimmedAreaTapped();

    // MovieOfferCellDelegate
    void signUpFor(const MovieOffer& offer) override;
    void showPicturesOf(const MovieOffer& offer) override;
    // TicketSignUpSheetDelegate
    void backToMovieInfoView() override;
    void pushToMyRecordTVC() override;
    // PhotoBrowserDataSource
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

private:
    void slideOverlay(double y);

    // The list and, beside it, the overlay that dims it under the sheet.
    std::shared_ptr<hv::TableView> tab_;
    std::shared_ptr<RecordList<MovieOffer>> list_;
    std::shared_ptr<TicketSignUpSheet> myPayment_;
    std::shared_ptr<hv::View> myView_, dimming_;
    std::vector<std::string> photos_;
};
