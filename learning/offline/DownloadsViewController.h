#pragma once
#include <memory>
#include <string>
#include <vector>

#include "learning/offline/CacheFileRecord.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace hv
class ChapterStudy;
class FlatSegmentedControl;

// "我的下載": the chapters kept for offline study, finished and unfinished side by side.
// A tap pauses or resumes an unfinished download and opens a finished chapter where
// the learner stopped; the edit mode selects rows and deletes them with their files;
// a bar along the bottom shows the volume's free space and stops the downloads when
// it runs low.
class DownloadsViewController : public hv::ViewController, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kLowSpace = "當前磁盤空間不足，無法繼續下載！";
    static constexpr double kFinishedRowHeight = 50, kUnfinishedRowHeight = 76;

    DownloadsViewController();
    ~DownloadsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A swipe of the pager that settles on the other list chooses its segment.
    void scrollViewDidEndDecelerating(hv::ScrollView& scrollView) override;

    void initDataSource();
    // Rebuilds the free-space bar (and stops the downloads when space runs out).
    void memory();
    void editEnter();
    void chooseAll();
    void deleteSelected();
    void segmentValueChanged();

    const std::vector<CacheFileRecord>& finished() const { return finished_; }
    const std::vector<CacheFileRecord>& waiting() const { return waiting_; }
    const std::shared_ptr<hv::Label>& memoryLabel() const { return memoryLabel_; }

    std::size_t numberOfRowsInSection(hv::TableView& table, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    // The row texts of a record: name, size, progress and state.
    static std::string sizeText(const CacheFileRecord& record);
    static std::string progressText(const CacheFileRecord& record);
    static std::string stateText(const CacheFileRecord& record);
    // The free-space text of the bar for gibibytes available and in all.
    static std::string spaceText(double availableGiB, double totalGiB);

private:
    hv::TableView& visibleTable() const;
    std::vector<CacheFileRecord>& visibleList();
    void initButtonState();
    void updateChoiceButtons();
    void openFinished(const CacheFileRecord& record);
    void resume(const CacheFileRecord& record);
    void studyReported(const hv::Json&) {}

    std::vector<CacheFileRecord> finished_, waiting_;
    std::shared_ptr<FlatSegmentedControl> segment_;
    std::shared_ptr<hv::ScrollView> pager_;
    std::shared_ptr<hv::TableView> finishedTable_, waitingTable_;
    std::shared_ptr<hv::Button> chooseBtn_, deleteBtn_;
    std::shared_ptr<hv::View> deleteBar_, memoryBar_;
    std::shared_ptr<hv::Label> memoryLabel_;
    std::shared_ptr<ChapterStudy> study_;
    hv::ObserverToken finishedObserver_{}, progressObserver_{};
};
