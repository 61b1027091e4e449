#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campus/songs/DirectoryEntry.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// What the picker hands back to the form that opened it.
class TargetPickerDelegate {
public:
    virtual ~TargetPickerDelegate() = default;
    // The ticked rows' texts, in the order they were ticked.
    virtual void jumpWithRow(const std::vector<std::string>& rows) = 0;
};

// Finds the persons ("1") or departments ("2") a song is dedicated to by a keyword, ten
// a page; rows are ticked and unticked, and "確認" hands the ticked ones back. A new
// search drops the ticks of the one before. Nothing is asked before the first search.
class TargetPickerViewController : public hv::TableViewController, public hv::SearchBarDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "personList";
    static constexpr const char* kPath = "hr_nau/RequestSong_queryInfoByEmpNo.action";
    static constexpr const char* kNothingFound = "未找到匹配數據";
    static constexpr const char* kPersons = "1";

    TargetPickerViewController();
    void viewDidLoad() override;

    void setSendType(std::string type) { sendType_ = std::move(type); }
    const std::string& sendType() const { return sendType_; }
    void setDelegate(std::weak_ptr<TargetPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    void confirmAndBack();

    void searchBarSearchButtonClicked(hv::SearchBar& bar) override;

    const std::vector<std::string>& selectedRowArray() const { return selected_; }
    const std::vector<DirectoryEntry>& rows() const { return list_->rows(); }
    const std::shared_ptr<hv::SearchBar>& searchBar() const { return searchBar_; }

private:
    bool persons() const { return sendType_ == kPersons; }
    bool ticked(const std::string& text) const;
    void toggle(const DirectoryEntry& entry);

    std::string sendType_ = kPersons;
    std::weak_ptr<TargetPickerDelegate> delegate_;
    std::shared_ptr<hv::SearchBar> searchBar_;
    std::shared_ptr<RecordList<DirectoryEntry>> list_;
    std::vector<std::string> selected_;
    std::string keyword_;
    bool searched_ = false;
};
