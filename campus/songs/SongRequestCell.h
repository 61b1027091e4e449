#pragma once
#include <memory>
#include <string>

#include "campus/songs/SongRequest.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class Label;
class TableView;
}  // namespace hv

// What a row's voice bubble asks of its list.
class SongWishDelegate {
public:
    virtual ~SongWishDelegate() = default;
    // Plays the voice wish at `path` of the row at `index`, or stops it when it plays;
    // whether a voice plays now.
    virtual bool playWishMusicWithPath(const std::string& path, hv::IndexPath index) = 0;
};

// One song request in the lists: requester, dedication, play date, the wish as text or
// as a voice bubble with its length and, in the own list, the request's state.
class SongRequestCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "songID";
    // Tags the list sets before the record: the state shows only in the own list.
    static constexpr int kAllTag = 1001, kOwnTag = 1002;

    SongRequestCell();
    const char* kind() const override { return "SongRequestCell"; }

    // A reused row of the table, else a new one; either way it shows all of its parts.
    static std::shared_ptr<SongRequestCell> songTableViewCellWithTableView(hv::TableView& table);

    void setMonthSendSong(const SongRequest& request);
    const SongRequest& monthSendSong() const { return request_; }
    void setWishDelegate(std::weak_ptr<SongWishDelegate> delegate) { wishDelegate_ = std::move(delegate); }
    void setSongIndex(hv::IndexPath index) { songIndex_ = index; }
    // The bubble's animation while its voice plays.
    void setVoicePlaying(bool playing);
    bool isVoiceAnimating() const;
    bool isVoicePlaying() const { return isVoicePlaying_; }

    // The bubble's action.
    void playWishVoice();

    void layoutSubviews() override;

    std::shared_ptr<hv::Label> fromInfo, toInfo, timeLabel, wishWords, voiceLength, statusTitleLabel, statusLabel;
    std::shared_ptr<hv::Button> wishVoiceBtn;

private:
    SongRequest request_;
    std::string voiceStr_;
    std::weak_ptr<SongWishDelegate> wishDelegate_;
    hv::IndexPath songIndex_;
    bool isVoicePlaying_ = false;
    double bubbleWidth_ = 56;
};
