/*
 * Shows two lists of song requests side by side, all and own, above a bar that plays their songs.
 * Songs run on songPlayer_ and voice wishes on voicePlayer_; choosing a row stops a voice, and
 * starting a voice pauses the song. voicePlaying_, tempList_ and tempIndex_ together name the row
 * whose voice plays, so that a cell made again can show it. viewDidLoad builds the parts and
 * leaves the display link paused, viewWillAppear starts the link and refreshes both lists, and
 * viewDidDisappear halts playback and the link.
 */
#include "campus/songs/SongRequestsViewController.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "campus/songs/SongRequestText.h"
#include "core/DownloadAddress.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {
// The disc turns a 480th of a round each frame while the song plays.
constexpr double kDiscStep = std::numbers::pi / 240;
const hv::Color kSongLineColour = hv::Color::rgb(220, 220, 220);
}  // namespace

SongRequestsViewController::SongRequestsViewController() {
    setTitle("溫馨記錄");
    setHidesBottomBarWhenPushed(true);
}

// Observer and link are made in viewDidLoad, so a controller whose view was never loaded has
// neither to take down.
SongRequestsViewController::~SongRequestsViewController() {
    if (endObserver_) hv::NotificationCenter::defaultCenter().removeObserver(endObserver_);
    if (link_) link_->invalidate();
}

void SongRequestsViewController::viewDidLoad() {
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    view()->setBackgroundColor(hv::Color::white());

    auto formButton = std::make_shared<hv::Button>();
    formButton->setFrame(hv::Rect(0, 0, 65, 40));
    formButton->setTitle("點歌");
    formButton->titleLabel()->setFont(hv::Font::systemFontOfSize(14));
    formButton->setImage(hv::Image::named("songimg2"));
    formButton->setImageEdgeInsets(hv::EdgeInsets{6, 5, 6, 30});
    formButton->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { songForSome(); }));
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withCustomView(formButton));

    seg_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"所有點歌", "我的點歌"});
    seg_->setFrame(hv::Rect(0, 0, W, 42));
    seg_->setFontSize(15);
    seg_->setSelectedSegmentIndex(0);
    seg_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pagechange(); }));
    view()->addSubview(seg_);
    auto line = std::make_shared<hv::View>(hv::Rect(0, 42, W, 1));
    line->setBackgroundColor(kSongLineColour);
    view()->addSubview(line);
    auto divider = std::make_shared<hv::View>(hv::Rect(W / 2, 5, 1, 32));
    divider->setBackgroundColor(kSongLineColour);
    seg_->addSubview(divider);

    pager_ = std::make_shared<hv::ScrollView>(hv::Rect(0, 43, W, H - 43));
    pager_->setPagingEnabled(true);
    pager_->setBounces(false);
    // Two screens wide for the two pages. The height is below the pager's own H - 43, so the pager
    // has nothing to scroll vertically and leaves that to the tables.
    pager_->setContentSize({2 * W, H - 84});
    pager_->setScrollDelegate(hv::sharedFrom(this));
    view()->addSubview(pager_);

    allTable_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, H - 175));
    ownTable_ = std::make_shared<hv::TableView>(hv::Rect(W, 0, W, H - 175));
    for (const auto& table : {allTable_, ownTable_}) {
        table->setSeparatorColor(hv::Color::rgb(255, 165, 0));
        table->setSeparatorInset(hv::EdgeInsets{0, 8, 0, 8});
        table->setEstimatedRowHeight(80);
        pager_->addSubview(table);
    }
    allList_ = makeList(Which::All, allTable_);
    ownList_ = makeList(Which::Own, ownTable_);
    // The list of all alone feeds the bar's names, matching hvMusicPlayer, which falls back to the
    // first row of that list.
    allList_->changed = [this] { allChanged(); };

    auto toolbar = std::make_shared<hv::View>(hv::Rect(0, H - 146, W, 86));
    toolbar->setBackgroundColor(hv::Color::red());
    playerView_ = MusicPlayerBar::HVPlayerViewWithFrame(hv::Rect(0, 0, W, 86));
    playerView_->processSlider->setValue(0);
    playerView_->setMusicDelegate(hv::sharedFrom(this));
    toolbar->addSubview(playerView_);
    view()->addSubview(toolbar);

    link_ = hv::DisplayLink::make(hv::guarded(this, [this] { update(); }));
    // Stays paused until viewWillAppear, so update isn't called for a view that hasn't been shown
    // yet.
    link_->setPaused(true);
    link_->addToRunLoop();
    // Any item's end: each handler tells its own player's end by the sender.
    endObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        hv::MediaPlayer::kDidPlayToEndNotification,
        hv::guarded(this, [this](const hv::Notification& note) { playedToEnd(note); }), weak_from_this());
}

// Builds either list. They differ in path, empty text, cell tag and row height; paging and the
// voice handling are the same for both.
std::shared_ptr<SongRequestsViewController::List> SongRequestsViewController::makeList(
    Which which, const std::shared_ptr<hv::TableView>& table) {
    const bool own = which == Which::Own;
    ListModel::Options o{.path = own ? kOwnPath : kAllPath,
                         .rowsKey = "requestSongList",
                         .emptyText = own ? kOwnEmpty : kAllEmpty,
                         .emptyRowHeight = 80};
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.pageSizeAsText = true;
    o.paging.loginOnFailure = false;
    std::weak_ptr<hv::TableViewDelegate> delegate = hv::sharedFrom(this);
    auto list = List::paged(ListModel::Host{table, weak_from_this(), {}, delegate}, std::move(o));
    // Both lists go with the session's token, the list of all as well.
    list->paging().adjustRequest = [](ServerRequest& request) { request.withToken(true); };
    // A raw pointer is enough, because the list itself holds the lambda that uses it. A shared
    // pointer captured there would keep the list alive for good.
    List* raw = list.get();
    list->cell = [this, which, raw](hv::TableView& t, SongRequest& request) {
        // The row number is the distance of `request` from the start of the rows, so the reference
        // must point into that array; a copy of the record would give a meaningless index.
        const std::size_t index = std::size_t(&request - raw->rows().data());
        auto cell = SongRequestCell::songTableViewCellWithTableView(t);
        // The tag goes before the record, because setMonthSendSong reads it for the status labels.
        // The call of setVoicePlaying below has to come after the record, which switches the
        // animation off.
        cell->setTag(which == Which::All ? SongRequestCell::kAllTag : SongRequestCell::kOwnTag);
        cell->setMonthSendSong(request);
        cell->setWishDelegate(hv::sharedFrom(this));
        const hv::IndexPath path = raw->pathOf(index);
        cell->setSongIndex(path);
        cell->setUserInteractionEnabled(true);
        // The row whose voice plays shows it, however often the row is made again.
        cell->setVoicePlaying(voicePlaying_ && tempList_ == which && tempIndex_ == path);
        return cell;
    };
    // The tables are one screen wide, so the screen's width is also the row's.
    list->height = [own](const SongRequest& request) {
        return double(SongRequestText::rowHeight(request, own, hv::Screen::mainSize().width));
    };
    return list;
}

void SongRequestsViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        nav->navigationBar().setTranslucent(true);
        nav->navigationBar().setBackgroundImageName("nav_bg_3");
    }
    link_->setPaused(false);
    // Runs at each appearance, and so also on the way back from the form.
    allList_->paging().beginRefreshing();
    ownList_->paging().beginRefreshing();
}

void SongRequestsViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    if (auto nav = navigationController()) nav->navigationBar().setBackgroundImageName("nav_bg");
}

void SongRequestsViewController::viewDidDisappear(bool animated) {
    hv::ViewController::viewDidDisappear(animated);
    // Goes through the bar's own handler, so the bar shows the pause as well. It is harmless when
    // no song was chosen, as pauseSong tests the player.
    hvMusicPlayer(*playerView_, kPause);
    stopVoice();
    link_->setPaused(true);
}

void SongRequestsViewController::songForSome() { Navigator::push(*this, kStoryboard, kFormIdentifier); }

void SongRequestsViewController::pagechange() {
    const long index = seg_->selectedSegmentIndex();
    if (index == 0) pager_->setContentOffset({0, 0}, true);
    else if (index == 1) pager_->setContentOffset({pager_->frame().width(), 0}, true);
}

void SongRequestsViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    // The test of the width keeps the division below from a zero divisor.
    if (&scroll != pager_.get() || pager_->frame().width() <= 0) return;
    const double page = scroll.contentOffset().x / pager_->frame().width();
    // The segment changes once a page has fully arrived. From the first page, 0.6 changes nothing
    // and 1.0 selects the second; from the second, 0.4 keeps it and 0 selects the first. The
    // animated scroll that pagechange starts passes through the same fractions without undoing the
    // tap.
    if (seg_->selectedSegmentIndex() != 0) seg_->setSelectedSegmentIndex(page != 0 ? 1 : 0);
    else if (page >= 1) seg_->setSelectedSegmentIndex(1);
}

SongRequestsViewController::Which SongRequestsViewController::shownList() const {
    return seg_->selectedSegmentIndex() != 0 ? Which::Own : Which::All;
}

void SongRequestsViewController::allChanged() {
    // The bar offers the first request until a song is chosen; a chosen one keeps its names.
    if (songPlayer_ || allList_->empty()) return;
    const SongRequest& first = allList_->rows().front();
    playerView_->singerName->setText(first.song ? first.song->singer : std::string());
    playerView_->songName->setText(first.song ? first.song->songName : std::string());
}

void SongRequestsViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // A table other than the list of all is taken for the own list.
    const Which which = &table == allTable_.get() ? Which::All : Which::Own;
    table.deselectRowAtIndexPath(path, true);
    const SongRequest* request = listOf(which).at(path);
    if (!request) return;
    // Stands before the test of the song, so a playing voice ends even when the chosen row has no
    // song to play.
    if (voicePlaying_) stopVoice();
    const std::string songPath = request->songPath();
    if (songPath.empty()) {
        MixUtil::showError(kNoSong);
        if (which == Which::All) hvMusicPlayer(*playerView_, kPause);
        return;
    }
    // Joins the list's number and the row: list 0 and row 12 give "012". The same row in the other
    // list gets a different mark, so it isn't mistaken for the song already chosen.
    const std::string mark = std::to_string(int(which)) + std::to_string(path.row);
    // A tap on the row already chosen switches between play and pause. While its song is still
    // loading this test fails, and the tap makes a new player instead.
    if (songPlayer_ && songPlayer_->status() == hv::MediaPlayer::Status::ReadyToPlay && songMark_ == mark) {
        hvMusicPlayer(*playerView_, playerView_->showsPaused() ? kPlay : kPause);
        return;
    }
    // `song` is read without a test from here on, so songPath() must be empty for a request
    // without a song.
    playerView_->songName->setText(request->song->songName.empty() ? kUnknownSong : request->song->songName);
    playerView_->singerName->setText(request->song->singer.empty() ? kUnknownSinger : request->song->singer);
    songMark_ = mark;
    playMusic(DownloadAddress::of(songPath));
}

void SongRequestsViewController::playMusic(const std::string& url) {
    songPlayer_ = makeSongPlayer(url);
    playSong();
}

// Prepares a player but neither stores nor starts it: the caller puts it in songPlayer_ and then
// calls playSong.
std::shared_ptr<hv::MediaPlayer> SongRequestsViewController::makeSongPlayer(const std::string& url) {
    // A new song starts from nothing: the bar shows no position of the one before.
    playerView_->processSlider->setValue(0);
    playerView_->timeLabel->setText(timeText(0, 0));
    auto player = hv::MediaPlayer::make();
    // A song that cannot be loaded plays nothing, and the bar says so at once.
    player->onFailed = hv::guarded(this, [this] {
        // Asks the player that is current now, not the one the handler was set on. A late failure
        // of a replaced player therefore doesn't pause a new song that loads well.
        if (songPlayer_ && songPlayer_->status() == hv::MediaPlayer::Status::Failed) pauseSong();
    });
    player->replaceCurrentItem(url);
    return player;
}

// Needs a player in songPlayer_, which its callers make sure of. songPlaying_ set here is what
// lets playedToEnd react to the song's end.
void SongRequestsViewController::playSong() {
    playerView_->showPaused(false);
    songPlaying_ = true;
    songPlayer_->play();
}

// Can be called with no player, as happens when the screen closes before a song was chosen; the
// bar and the flag are set all the same.
void SongRequestsViewController::pauseSong() {
    playerView_->showPaused(true);
    songPlaying_ = false;
    if (songPlayer_) songPlayer_->pause();
}

// Serves the bar's button and this class alike. A pause is accepted in any state; a play depends
// on what the player holds.
void SongRequestsViewController::hvMusicPlayer(MusicPlayerBar&, int type) {
    if (type == kPause) return pauseSong();
    using Status = hv::MediaPlayer::Status;
    if ((!songPlayer_ || songPlayer_->status() == Status::NoItem) && !allList_->empty()) {
        // Nothing chosen yet: the first request of all, whose names the bar shows.
        songPlayer_ = makeSongPlayer(DownloadAddress::of(allList_->rows().front().songPath()));
        return playSong();
    }
    // A song still loading starts once it is loaded.
    if (songPlayer_ && (songPlayer_->status() == Status::ReadyToPlay || songPlayer_->status() == Status::Loading))
        return playSong();
    // Reached when nothing can start, for instance after a failed load or with no player and an
    // empty list; the bar goes back to its paused look.
    playerView_->showPaused(true);
}

// While the slider is dragged the song rests, and isDraging_ keeps update from moving the slider
// under the finger. On release `value` is a share of the length: 0.25 of a song of 200 seconds
// seeks to 50. An unknown length counts as 0 and leads back to the start.
void SongRequestsViewController::transportVCWithValue(double value, bool dragging) {
    isDraging_ = dragging;
    if (!songPlayer_) return;
    if (dragging) {
        songPlayer_->pause();
        playerView_->showPaused(true);
        return;
    }
    const double duration = songPlayer_->duration().value_or(0);
    songPlayer_->seek(value * duration);
    playSong();
}

// Called by the display link. The test of the rate makes slider, time and disc rest while the song
// is paused or not yet running.
void SongRequestsViewController::update() {
    if (!songPlayer_ || songPlayer_->rate() != 1 || isDraging_) return;
    const double current = songPlayer_->currentTime();
    const double duration = songPlayer_->duration().value_or(0);
    // An unknown length leaves the slider at 0 instead of dividing by zero.
    playerView_->processSlider->setValue(duration > 0 ? current / duration : 0);
    playerView_->timeLabel->setText(timeText(current, duration));
    playerView_->img->setRotation(playerView_->img->rotation() + kDiscStep);
}

std::string SongRequestsViewController::timeText(double current, double duration) {
    auto part = [](double seconds) {
        // A negative or non-finite time counts as 0, and fractions are cut off: 125.9 seconds read
        // "02:05". Minutes aren't turned into hours, so 3725 seconds read "62:05".
        const long whole = std::isfinite(seconds) && seconds > 0 ? long(seconds) : 0;
        char text[32];
        std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
        return std::string(text);
    };
    return part(current) + "/" + part(duration);
}

// Null when the table returns no song cell for the index; callers test for that.
std::shared_ptr<SongRequestCell> SongRequestsViewController::cellAt(Which which, hv::IndexPath index) const {
    return std::dynamic_pointer_cast<SongRequestCell>(tableOf(which).cellForRowAtIndexPath(index));
}

// Must run before tempIndex_ and tempList_ take a new row, since it finds the bubble to switch off
// through them. A row without a cell at the moment needs no switching: when it is made again, the
// list's cell function reads voicePlaying_.
void SongRequestsViewController::stopVoice() {
    if (voicePlayer_ && voicePlayer_->rate() == 1) voicePlayer_->pause();
    if (voicePlaying_ && tempIndex_)
        if (auto cell = cellAt(tempList_, *tempIndex_)) cell->setVoicePlaying(false);
    voicePlaying_ = false;
}

// Works as a switch: a tap on the row that plays stops it and gives false, while a tap on another
// row stops the old voice and starts the new one. The cell keeps the answer in isVoicePlaying_.
bool SongRequestsViewController::playWishMusicWithPath(const std::string& path, hv::IndexPath index) {
    // The index says nothing about its list, so the list is taken from the selected segment.
    const Which which = shownList();
    if (voicePlaying_) {
        const bool same = tempIndex_ == index && tempList_ == which;
        stopVoice();
        if (same) return false;
    }
    voicePlayer_ = hv::MediaPlayer::make();
    // A voice that cannot be loaded plays nothing: its bubble stops saying it plays.
    voicePlayer_->onFailed = hv::guarded(this, [this] {
        if (voicePlaying_ && voicePlayer_ && voicePlayer_->status() == hv::MediaPlayer::Status::Failed) stopVoice();
    });
    voicePlayer_->replaceCurrentItem(DownloadAddress::of(path));
    // The song pauses before the voice begins, so the two don't sound together. It isn't resumed
    // when the voice ends.
    if (songPlayer_ && songPlayer_->rate() == 1) pauseSong();
    voicePlayer_->play();
    voicePlaying_ = true;
    tempIndex_ = index;
    tempList_ = which;
    // Lights the bubble at once if its cell exists; a cell made later gets the same state from the
    // list's cell function.
    if (auto cell = cellAt(which, index)) cell->setVoicePlaying(true);
    return true;
}

void SongRequestsViewController::playedToEnd(const hv::Notification& note) {
    // The pointer form of any_cast gives null for a sender of another type instead of throwing, so
    // such a notification is ignored.
    const auto* sender = std::any_cast<hv::MediaPlayer*>(&note.object);
    if (!sender) return;
    if (voicePlaying_ && voicePlayer_ && *sender == voicePlayer_.get()) stopVoice();
    if (songPlaying_ && songPlayer_ && *sender == songPlayer_.get()) {
        playerView_->showPaused(true);
        songPlayer_->pause();
        // The song goes back to its start and the player is kept, so the bar's play button or a
        // tap on the same row can play it again without loading it anew.
        songPlayer_->seek(0);
        songPlaying_ = false;
    }
}
