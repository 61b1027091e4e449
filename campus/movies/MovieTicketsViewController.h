/*
 * Declares the sign-up record screen: its request paths, its texts and the table callbacks it
 * overrides. The data sits in one list that is created when the view loads, so the callbacks and
 * the row accessor depend on that step.
 */
#pragma once
#include <memory>
#include <vector>

#include "campus/movies/MovieTicketRecord.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// "我的觀影記錄": the employee's ticket sign-ups, ten a page, reloaded from page 1 at
// each appearance; one awaiting payment or expired is deleted by a swipe.
class MovieTicketsViewController : public hv::TableViewController {
public:
    // registerMovies files the screen under this storyboard and identifier pair.
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "myRecordMovie";
    static constexpr const char* kListPath = "hr/MoviesApply_queryMovieRecord.action";
    static constexpr const char* kDeletePath = "hr/MoviesApply_deleteMovieRecordById.action";
    static constexpr const char* kEmptyText = "暫無觀影記錄";
    static constexpr const char* kDeletingText = "刪除中。。。";
    static constexpr const char* kSwipeHint = "  左滑可以刪除''已過期''和''等待付款''的表單";

    MovieTicketsViewController();
    ~MovieTicketsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Dereferences list_, so call it only after viewDidLoad has run.
    const std::vector<MovieTicketRecord>& records() const { return list_->rows(); }

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 16; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;
    bool canEditRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

private:
    // Null until viewDidLoad creates it. It is typed by the record, and its cell, height and id
    // hooks are set there.
    std::shared_ptr<RecordList<MovieTicketRecord>> list_;
};
