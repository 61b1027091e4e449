#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campus/songs/VoiceRecorder.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace hv {
class Button;
class TableView;
}  // namespace hv
class PickerSheet;

// "祝福內容" of the song form: song, singer, the play date (from a calendar two days to a
// year ahead) and the wish, typed or spoken. A spoken wish is held on the talk button
// (2 to 30 seconds; sliding off cancels), then listened to or discarded. Only a recording
// accepted here leaves an MP3 behind, and the form waits for its conversion.
class SongWishCell : public hv::TableViewCell,
                     public hv::TextFieldDelegate,
                     public VoiceRecorderDelegate {
public:
    static constexpr const char* kIdentifier = "wishWordCell";
    static constexpr double kHeight = 162;
    static constexpr double kShortest = 2;
    static constexpr double kBubbleInterval = 0.5;
    static constexpr const char* kTooShort = "说话时间太短";
    static constexpr const char* kCancelled = "已取消錄音";
    static constexpr const char* kRecorded = "錄音成功,點擊按鈕試聽錄音!";
    static constexpr const char* kWrongDay = "時間不對，請重新選擇！！";

    SongWishCell();
    const char* kind() const override { return "SongWishCell"; }
    static std::shared_ptr<SongWishCell> wishWordCellWithTableView(hv::TableView& table);

    // The talk button's three touches, the switch, listen and discard buttons.
    void exchangeInput();
    void recordBtnDidTouchDown();
    void recordBtnDidTouchUpInside();
    void recordBtnDidTouchDragExit();
    void listenVoiceAction();
    void deleteAction();
    void stopVoiceAnimation();
    // Back to an empty typed wish, as after a filed request.
    void reset();

    bool voiceMode() const;
    // Seconds of the accepted recording.
    double currentTime() const { return currentTime_; }
    // An accepted recording stands (whether or not its MP3 is done yet).
    bool hasRecording() const { return state_ != Voice::None; }
    // Calls `done` with whether an MP3 of the accepted recording exists, once its
    // conversion has ended (at once when none runs).
    void afterConversion(std::function<void(bool ready)> done);
    bool isVoicePlaying() const { return isVoicePlaying_; }
    // The picker of the play date, while its field is edited.
    const std::shared_ptr<PickerSheet>& datePicker() const { return picker_; }
    const std::shared_ptr<VoiceRecorder>& voiceRecorder() const { return recordTool_; }

    // hv::TextFieldDelegate
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    // VoiceRecorderDelegate
    void recordingReachedLimit(VoiceRecorder& tool) override;

    void layoutSubviews() override;

    std::shared_ptr<hv::TextField> songNameF, singerNameF, playTimeF, wordTextField;
    std::shared_ptr<hv::Button> inputBtn, speakBtn, listenVoiceBtn, deleteBtn;
    std::shared_ptr<hv::View> line1, line2, line3, line4;

private:
    enum class Voice { None, Converting, Ready };
    void setUp();
    void accept(double seconds);
    void discardRecording();
    void playVoiceAnimation();
    void showBubble(std::size_t frame);
    void alertWithMessage(const std::string& message);

    std::shared_ptr<VoiceRecorder> recordTool_;
    std::shared_ptr<PickerSheet> picker_;
    double currentTime_ = 0;
    bool recording_ = false;
    Voice state_ = Voice::None;
    int conversion_ = 0;  // which conversion is the current one
    std::vector<std::function<void(bool)>> waiting_;
    hv::TimerId timer_ = 0;
    std::size_t currentImage_ = 0;
    bool isVoicePlaying_ = false;
};
