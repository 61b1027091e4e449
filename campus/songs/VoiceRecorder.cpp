/*
 * Records to one fixed temporary file, encodes that file to MP3 on a background queue and plays
 * the raw recording back. A start first clears away playback and both old files, then a repeating
 * timer passes meter levels to the delegate until the recording is stopped or the recorder reports
 * its own end. Conversion reads the finished file from disk, so the recording must be stopped
 * before it is converted.
 */
#include "campus/songs/VoiceRecorder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/core/BackgroundQueue.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Folders.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/Mp3Encoder.h"
#include "platform/ui/AlertView.h"

namespace {
// One read takes at most 8192 frames of 4 bytes, that is 32768 bytes.
constexpr std::size_t kBlockFrames = 8192;
constexpr int kFrameBytes = 4;  // 16-bit left and right
}  // namespace

std::shared_ptr<VoiceRecorder> VoiceRecorder::sharedRecordTool() {
    // The constructor is private, so make_shared cannot be used; the object must still be owned by
    // a shared_ptr for weak_from_this and shared_from_this to work.
    static std::shared_ptr<VoiceRecorder> tool(new VoiceRecorder());
    return tool;
}

std::string VoiceRecorder::recordFilePath() const { return hv::Folders::temporary() + "/RecordedFile"; }

std::string VoiceRecorder::mp3PathStr() const { return hv::Folders::documents() + "/Mp3File.mp3"; }

hv::AudioRecorder* VoiceRecorder::recorder() {
    hv::Folders::createDirectory(hv::Folders::temporary());
    // A recorder made for another home (a test's) is made again for this one.
    if (recorder_ && recorder_->path() == recordFilePath()) return recorder_.get();
    if (recorder_) stopRecording();
    std::string error;
    recorder_ = hv::AudioRecorder::make(recordFilePath(), hv::AudioRecorder::Settings{}, &error);
    // recorder_ stays null after a refusal, so the next call tries again and may show the alert
    // again.
    if (!recorder_) {
        std::make_shared<hv::AlertView>("Sorry", "your device doesn't support your setting", "OK",
                                        std::vector<std::string>{}, nullptr)
            ->show();
        return nullptr;
    }
    recorder_->setDelegate(weak_from_this());
    recorder_->setMeteringEnabled(true);
    recorder_->recordForDuration(kLimitSeconds);
    recorder_->prepareToRecord();
    return recorder_.get();
}

void VoiceRecorder::startRecording() {
    // The player reads the recording file, so it is stopped before that file is deleted.
    stopPlaying();
    destructionRecordingFile();
    hv::AudioSession::shared().setCategory("PlayAndRecord");
    hv::AudioSession::shared().setActive(true);
    auto* rec = recorder();
    // With no recorder the method ends before a meter timer is started.
    if (!rec) return;
    rec->record();
    // One meter timer at a time: a recording that ended by itself left its own running.
    stopMeter();
    meterTimer_ = hv::RunLoop::main().schedule(hv::Seconds(kMeterInterval), hv::guarded(this, [this] { updateImage(); }),
                                               true);
    // Reports a level at once; the timer's first tick comes only half a second later.
    updateImage();
}

void VoiceRecorder::stopMeter() {
    if (meterTimer_) hv::RunLoop::main().cancel(meterTimer_);
    // Zero stands for no timer, which makes a second call harmless.
    meterTimer_ = 0;
}

void VoiceRecorder::stopRecording() {
    if (!recorder_ || !recorder_->isRecording()) return;
    recorder_->stop();
    stopMeter();
}

// Turns decibels into an amplitude scaled by ten and sorts it into bands that include their upper
// end. 0 dB gives 10 and level 5, -10 dB gives about 3.16 and level 4, -20 dB gives 1 and level 1.
// Level 0 remains for a value of zero, as at minus infinity.
int VoiceRecorder::meterLevel(float peakDecibels) {
    const float value = 10 * float(std::pow(10.0, 0.05 * double(peakDecibels)));
    if (value > 0 && value <= 1.3f) return 1;
    if (value > 1.3f && value <= 2) return 2;
    if (value > 2 && value <= 3) return 3;
    if (value > 3 && value <= 5) return 4;
    if (value > 5 && value <= 10) return 5;
    if (value > 10 && value <= 40) return 6;
    if (value > 40) return 7;
    return 0;
}

void VoiceRecorder::updateImage() {
    if (!recorder_) return;
    recorder_->updateMeters();
    const int level = meterLevel(recorder_->peakPowerForChannel(0));
    if (auto delegate = delegate_.lock()) delegate->recordTool(*this, level);
}

void VoiceRecorder::audioRecorderDidFinishRecording(hv::AudioRecorder&, bool successfully) {
    stopMeter();
    if (successfully) hv::AudioSession::shared().setActive(false);
    // The delegate is told of the end whether or not it was successful.
    if (auto delegate = delegate_.lock()) delegate->recordingReachedLimit(*this);
}

std::int64_t VoiceRecorder::getFileSize(const std::string& path) {
    // The error_code overload reports a missing file without throwing, and -1 keeps it apart from
    // an empty file's 0.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : std::int64_t(size);
}

// Encodes into a ".part" file beside the target and renames it at the end. ok carries the first
// failure through the later steps, so both files are closed on one path. A failure also removes an
// MP3 from an earlier recording, so it cannot pass for this one's.
bool VoiceRecorder::audioCafToMp3(const std::string& recording, const std::string& mp3) {
    std::error_code ec;
    std::FILE* in = std::fopen(recording.c_str(), "rb");
    if (!in) {
        std::filesystem::remove(mp3, ec);
        return false;
    }
    const std::string partial = mp3 + ".part";
    std::FILE* out = nullptr;
    bool ok = std::fseek(in, long(hv::AudioRecorder::kHeaderBytes), SEEK_CUR) == 0;
    if (ok) {
        std::filesystem::create_directories(std::filesystem::path(mp3).parent_path(), ec);
        out = std::fopen(partial.c_str(), "wb");
        ok = out != nullptr;
    }
    // LAME's defaults but for the input rate: two channels and its variable rate.
    auto encoder = ok ? hv::Mp3Encoder::make({.inputRate = 44100, .setChannels = false}) : nullptr;
    ok = ok && encoder;
    std::vector<std::int16_t> pcm(kBlockFrames * 2);
    while (ok) {
        // Whole frames only: a part frame at the end is dropped.
        const std::size_t frames = std::fread(pcm.data(), kFrameBytes, kBlockFrames, in);
        // A read of zero frames is the signal to flush what the encoder still holds.
        auto bytes = frames > 0 ? encoder->encode(pcm.data(), frames) : encoder->flush();
        // A null result is a failure; an empty one only means the encoder has no output yet.
        if (!bytes) ok = false;
        else if (!bytes->empty() && std::fwrite(bytes->data(), 1, bytes->size(), out) != bytes->size()) ok = false;
        // Leaves only after the write above, or the flushed bytes would be lost.
        if (frames == 0) break;
    }
    // A variable-rate file tells its length in its first frame: without the summary a
    // reader guesses it from that frame's rate alone.
    if (ok) {
        const std::string summary = encoder->summaryFrame();
        // The summary is written over the start of the file, which is possible only once all
        // frames are encoded; an empty one leaves the file as it is.
        ok = summary.empty() || (std::fseek(out, 0, SEEK_SET) == 0 &&
                                 std::fwrite(summary.data(), 1, summary.size(), out) == summary.size());
    }
    std::fclose(in);
    // Closing writes out buffered data, so its failure counts as a failed write and must be known
    // before the rename.
    if (out && std::fclose(out) != 0) ok = false;
    if (ok) std::filesystem::rename(partial, mp3, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        std::filesystem::remove(mp3, ec);
        return false;
    }
    return true;
}

void VoiceRecorder::convertToMp3(std::function<void(bool)> done) {
    // A count rather than a flag, raised before queueing, so isConverting holds at once and until
    // the last of several conversions ends.
    ++converting_;
    auto converted = std::make_shared<bool>(false);
    // The worker gets copies of the paths and never touches the recorder object; its result
    // travels through the shared bool. The completion holds the recorder alive.
    hv::BackgroundQueue::shared().async(
        [recording = recordFilePath(), mp3 = mp3PathStr(), converted] { *converted = audioCafToMp3(recording, mp3); },
        [self = shared_from_this(), converted, done = std::move(done)] {
            // Lowered before done runs, so the callback no longer sees its own conversion as
            // running.
            --self->converting_;
            hv::Log::line("voice MP3 " + std::to_string(getFileSize(self->mp3PathStr())) + " bytes from " +
                          std::to_string(getFileSize(self->recordFilePath())));
            if (done) done(*converted);
        });
}

void VoiceRecorder::destructionRecordingFile() {
    std::error_code ec;
    // Removing a file that does not exist is no error, so this can be called at any time.
    std::filesystem::remove(recordFilePath(), ec);
    std::filesystem::remove(mp3PathStr(), ec);
}

void VoiceRecorder::playRecordingFile() {
    if (recorder_) stopRecording();
    if (player_ && player_->isPlaying()) return;
    // Plays the raw recording, not the MP3, so listening does not depend on a conversion.
    player_ = hv::AudioPlayer::make(recordFilePath(), 44100, 2);
    if (!player_) return;
    hv::AudioSession::shared().setCategory("Playback");
    player_->play();
}

void VoiceRecorder::stopPlaying() {
    if (player_) player_->stop();
}

bool VoiceRecorder::isPlaying() const { return player_ && player_->isPlaying(); }
