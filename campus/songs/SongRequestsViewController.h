#pragma once
#include <memory>
#include <optional>
#include <string>

#include "campus/songs/MusicPlayerBar.h"
#include "campus/songs/SongRequest.h"
#include "campus/songs/SongRequestCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class DisplayLink;
class MediaPlayer;
}  // namespace hv
class FlatSegmentedControl;

// "溫馨記錄": every employee's song requests and the user's own, side by side, ten a
// page. A row plays its song in the bar at the bottom (a second tap pauses, a third
// resumes); a row's voice bubble plays its recorded wish, pausing the song. "點歌"
// opens the request form.
class SongRequestsViewController : public hv::ViewController,
                                   public hv::TableViewDelegate,
                                   public MusicPlayerBarDelegate,
                                   public SongWishDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "songVC";
    static constexpr const char* kFormIdentifier = "sendSong";
    static constexpr const char* kAllPath = "hr_nau/RequestSong_queryRequestSongs.action";
    static constexpr const char* kOwnPath = "hr/RequestSong_queryRequestSongsByEmp.action";
    static constexpr const char* kAllEmpty = "暫無點歌記錄";
    static constexpr const char* kOwnEmpty = "暫無您的點歌記錄";
    static constexpr const char* kNoSong = "未找到歌曲資源";
    static constexpr const char* kUnknownSong = "未知曲目";
    static constexpr const char* kUnknownSinger = "未知歌手";

    SongRequestsViewController();
    ~SongRequestsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The right bar button: the request form.
    void songForSome();
    void pagechange();
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    void hvMusicPlayer(MusicPlayerBar& bar, int type) override;
    void transportVCWithValue(double value, bool dragging) override;
    bool playWishMusicWithPath(const std::string& path, hv::IndexPath index) override;
    // A display-link tick: the slider, the time and the disc follow the song.
    void update();

    const std::shared_ptr<MusicPlayerBar>& playerView() const { return playerView_; }
    const std::shared_ptr<hv::TableView>& allTable() const { return allTable_; }
    const std::shared_ptr<hv::TableView>& ownTable() const { return ownTable_; }
    const std::vector<SongRequest>& allRequests() const { return allList_->rows(); }
    const std::vector<SongRequest>& ownRequests() const { return ownList_->rows(); }
    const std::shared_ptr<hv::MediaPlayer>& songPlayer() const { return songPlayer_; }
    const std::shared_ptr<hv::MediaPlayer>& voicePlayer() const { return voicePlayer_; }
    const std::shared_ptr<hv::DisplayLink>& displayLink() const { return link_; }
    // "01:02/03:20" for a position and a length in seconds.
    static std::string timeText(double current, double duration);

private:
    enum class Which { All = 1, Own = 2 };
    using List = RecordList<SongRequest>;
    std::shared_ptr<List> makeList(Which which, const std::shared_ptr<hv::TableView>& table);
    List& listOf(Which which) const { return which == Which::All ? *allList_ : *ownList_; }
    hv::TableView& tableOf(Which which) const { return which == Which::All ? *allTable_ : *ownTable_; }
    Which shownList() const;
    void allChanged();
    void playMusic(const std::string& url);
    std::shared_ptr<hv::MediaPlayer> makeSongPlayer(const std::string& url);
    void playSong();
    void pauseSong();
    // Stops the wish voice that plays, if any, and its bubble.
    void stopVoice();
    std::shared_ptr<SongRequestCell> cellAt(Which which, hv::IndexPath index) const;
    void playedToEnd(const hv::Notification& note);

    std::shared_ptr<FlatSegmentedControl> seg_;
    std::shared_ptr<hv::ScrollView> pager_;
    std::shared_ptr<hv::TableView> allTable_, ownTable_;
    std::shared_ptr<List> allList_, ownList_;
    std::shared_ptr<MusicPlayerBar> playerView_;
    std::shared_ptr<hv::MediaPlayer> songPlayer_, voicePlayer_;
    std::shared_ptr<hv::DisplayLink> link_;
    bool songPlaying_ = false, voicePlaying_ = false, isDraging_ = false;
    std::string songMark_;
    // The row whose voice started last, and its list.
    std::optional<hv::IndexPath> tempIndex_;
    Which tempList_ = Which::All;
    hv::ObserverToken endObserver_ = 0;
};
