#include "sandbox/campus/SongRoutes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/media/Mp3Audio.h"
#include "platform/media/Mp3Encoder.h"
#include "sandbox/EmployeeLedger.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/campus/FramesOnlyMp3.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

constexpr int kSongRate = 16000;
constexpr int kSongKbps = 32;
// A request's song and singer, and its written wish, in characters; its targets. The form
// holds a wish to none ("70字以內" is only its hint), so the server keeps as long a wish as
// it always took in Chinese text.
constexpr std::size_t kLongestSongText = 100, kLongestWish = 333, kMostSongTargets = 5;
// Her requests under review: past this many she waits for one to be reviewed.
constexpr const char* kSongRequestsKind = "song requests under review";
constexpr std::size_t kMostSongRequests = 20;
constexpr const char* kTooManySongRequests = "審核中的點歌已達20筆，請待審核後再點歌！";
// A request closes once its play date has passed, and is kept as history: a month of play
// dates takes at most as many of one employee's requests as she may hold under review.
constexpr const char* kFullMonthOfSongs = "同一月份播放的點歌已達20筆，請改選其他月份！";
// Voices uploaded and not yet sent with a request: the form uploads one for each send and
// sends it at once, and a request refused lets its voice go, so only a caller that uploads
// and never sends meets the bound; each lapses an hour after its upload.
constexpr const char* kUnsentVoicesKind = "unsent voices";
constexpr std::size_t kMostUnsentVoices = 5;
constexpr const char* kTooManyUnsentVoices = "未發送的語音已達5筆，請先點歌或一小時後再試！";
constexpr std::string_view kDownloads = "vlhb/resources/download/";

// One sound file the server makes on first request.
struct MadeSound {
    double seconds = 0;
    std::vector<double> tones;  // a song's notes in turn, half a second each; a voice's one pitch
    bool voice = false;
};

// A song's notes, or a voice's syllables: a tone whose loudness rises and falls.
std::string synthesise(const MadeSound& sound) {
    const std::size_t frames = std::size_t(sound.seconds * kSongRate);
    std::vector<std::int16_t> pcm(frames);
    const double noteFrames = kSongRate / 2.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSongRate;
        double hz = sound.tones.empty() ? 440 : sound.tones[std::size_t(double(i) / noteFrames) % sound.tones.size()];
        double loudness;
        if (sound.voice) {
            hz *= 1 + 0.08 * std::sin(2 * std::numbers::pi * 3 * t);
            loudness = 0.25 + 0.2 * std::sin(2 * std::numbers::pi * 4 * t);
        } else {
            const double inNote = std::fmod(double(i), noteFrames) / noteFrames;
            loudness = 0.3 * (1 - inNote * 0.6);
        }
        pcm[i] = std::int16_t(32767 * loudness * std::sin(2 * std::numbers::pi * hz * t));
    }
    return encodeMp3(pcm.data(), frames,
                     Mp3Encoder::Settings{.inputRate = kSongRate, .channels = 1, .constantKbps = kSongKbps,
                                          .outputRate = kSongRate});
}

// Made sound files, each made once and kept.
class SoundShelf {
public:
    void add(const std::string& path, MadeSound sound) { sounds_[path] = std::move(sound); }
    const std::map<std::string, MadeSound>& sounds() const { return sounds_; }
    std::string bytes(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto made = made_.find(path);
        if (made != made_.end()) return made->second;
        auto sound = sounds_.find(path);
        if (sound == sounds_.end()) return {};
        return made_[path] = synthesise(sound->second);
    }

private:
    std::map<std::string, MadeSound> sounds_;
    mutable std::mutex mutex_;
    // What each of the shelf's own sounds makes, made at its first playing: at most one
    // file a sound, whatever is asked.
    mutable std::map<std::string, std::string> made_;
};

// The staff directory the request form picks its targets from.
class SongDirectory {
public:
    explicit SongDirectory(const Json& seed) {
        if (const Json* directory = jsonFind(seed, "directory"))
            for (const char* kind : {"persons", "departments"})
                if (const Json* list = jsonFind(*directory, kind); list && list->is_array())
                    (std::string(kind) == "persons" ? persons_ : departments_) = *list;
    }

    // Persons ("1") or departments (any other type) whose number, name or department
    // holds the keyword, a page of them.
    Json search(const Request& request) const {
        const std::string keyword = request.param("keyword");
        const Json& all = request.param("type") == "1" ? persons_ : departments_;
        std::vector<const Json*> found;
        for (const Json& entry : all) {
            const std::string text = jsonText(entry, "empNo") + "\n" + jsonText(entry, "empName") + "\n" +
                                     jsonText(entry, "deptNo") + "\n" + jsonText(entry, "deptDesc");
            if (text.find(keyword) != std::string::npos) found.push_back(&entry);
        }
        auto [first, end] = request.pageSlice(found.size());
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) rows.push_back(*found[i]);
        return Json{{"employeeList", rows}, {"total", found.size()}};
    }

    // The directory's entry of a target: a person by number ("1"), else a department.
    const Json* find(const std::string& type, const std::string& number) const {
        const Json& all = type == "1" ? persons_ : departments_;
        const char* key = type == "1" ? "empNo" : "deptNo";
        for (const Json& entry : all)
            if (!number.empty() && jsonText(entry, key) == number) return &entry;
        return nullptr;
    }

private:
    Json persons_ = Json::array(), departments_ = Json::array();
};


// Uploaded voice wishes: who uploaded each and its length as the MP3 says. Each lies
// at a name nobody can guess; an employee keeps a few unsent ones at a time, and one not
// sent with a request within the hour is dropped.
class VoiceUploads {
public:
    // Where uploads are served from, under the downloads.
    static constexpr const char* kFolder = "songs/wishes/";
    static constexpr std::size_t kMaxBytes = 2u << 20;
    // A recording's tag names it at most: a tag of more (a picture, padding) is no voice.
    static constexpr std::size_t kMaxTagBytes = 16 * 1024;
    static constexpr double kShortestSeconds = 1;
    static constexpr long long kLongestSeconds = 30;
    static constexpr double kUnsentLifeSeconds = 3600;

    // Without gapless information an MP3's frames run past the recording by the
    // encoder's delay and last-frame padding: at most about a tenth of a second at the
    // rates a phone records. With it, the length read is the recording's own.
    static constexpr double kEncoderPaddingSeconds = 0.11;
    static double soundSeconds(const Mp3Audio& mp3) {
        return mp3.gapless ? mp3.seconds : std::max(0.0, mp3.seconds - kEncoderPaddingSeconds);
    }
    // A voice's length in whole seconds, rounded up as the form counts them.
    static long long wholeSeconds(double seconds) { return static_cast<long long>(std::ceil(std::max(0.0, seconds))); }

    struct Voice {
        std::string owner, bytes;
        double seconds = 0;
        double uploadedAt = 0;
        bool sent = false;
        bool claimed = false;  // held by a request being judged
    };

    // A request's hold on the voice it names, from its first check to its last: its
    // employee's own unsent voice, held by no other request. Taken, the voice is sent;
    // let go unsent (the request was refused, by whatever rule), the voice is dropped, for
    // the form uploads anew for each send: a refused request leaves nothing counted against
    // her. A path that names no voice of hers holds nothing, and another's is left alone.
    class Claim {
    public:
        Claim() = default;
        Claim(VoiceUploads* uploads, std::string path, Voice voice)
            : uploads_(uploads), path_(std::move(path)), voice_(std::move(voice)) {}
        Claim(Claim&& other) noexcept
            : uploads_(std::exchange(other.uploads_, nullptr)), path_(std::move(other.path_)),
              voice_(std::move(other.voice_)) {}
        Claim& operator=(Claim&&) = delete;
        ~Claim() {
            if (uploads_) uploads_->letGo(path_);
        }
        // Whether it holds the voice at `path`.
        bool holds(const std::string& path) const { return uploads_ && path_ == path; }
        const Voice& voice() const { return voice_; }
        void take() {
            if (uploads_) std::exchange(uploads_, nullptr)->markSent(path_);
        }

    private:
        VoiceUploads* uploads_ = nullptr;
        std::string path_;
        Voice voice_;
    };

    // The new upload's path, or the refusal when the employee holds her bound of unsent
    // ones. Voices past their hour go first, by the campus clock; the count and the add
    // are one step under the lock, so uploads at once never pass the bound.
    struct Added {
        std::string path, refusal;
    };
    Added add(const EmployeeLedger& ledger, const std::string& owner, std::string bytes, double seconds, std::time_t now) {
        std::lock_guard lock(mutex_);
        dropLapsed(now);
        if (auto full = ledger.refusalPast(kUnsentVoicesKind, unsentLocked(owner)))
            return {.refusal = *full};
        std::string path;
        do path = kFolder + hexOf(randomBytes(16)) + ".mp3";
        while (files_.count(path));
        files_[path] = Voice{owner, std::move(bytes), seconds, double(now), false};
        return {.path = path};
    }
    // How many unsent voices the employee holds at `now`.
    std::size_t unsent(const std::string& owner, std::time_t now) {
        std::lock_guard lock(mutex_);
        dropLapsed(now);
        return unsentLocked(owner);
    }
    // Holds the employee's own unsent upload at `path` for the request that names it; an
    // empty claim when it is not one, or another request holds it.
    Claim claim(const std::string& owner, const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end() || it->second.owner != owner || owner.empty() || it->second.sent || it->second.claimed)
            return {};
        it->second.claimed = true;
        Voice held = it->second;
        held.bytes.clear();
        return Claim(this, path, std::move(held));
    }
    std::optional<std::string> bytes(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        return it->second.bytes;
    }

private:
    void markSent(const std::string& path) {
        std::lock_guard lock(mutex_);
        if (auto it = files_.find(path); it != files_.end()) {
            it->second.sent = true;
            it->second.claimed = false;
        }
    }
    // A claimed voice whose request was refused: gone, bytes and count.
    void letGo(const std::string& path) {
        std::lock_guard lock(mutex_);
        if (auto it = files_.find(path); it != files_.end() && !it->second.sent) files_.erase(it);
    }
    // A voice held by a request lapses once the request lets it go.
    void dropLapsed(std::time_t now) {
        std::erase_if(files_, [now](const auto& entry) {
            return !entry.second.sent && !entry.second.claimed && double(now) - entry.second.uploadedAt > kUnsentLifeSeconds;
        });
    }
    std::size_t unsentLocked(const std::string& owner) const {
        return std::size_t(std::count_if(files_.begin(), files_.end(), [&](const auto& entry) {
            return !entry.second.sent && entry.second.owner == owner;
        }));
    }
    static std::string hexOf(const std::string& bytes) {
        static const char* digits = "0123456789abcdef";
        std::string hex;
        for (unsigned char b : bytes) {
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }

    mutable std::mutex mutex_;
    std::map<std::string, Voice> files_;
};

class SongBook {
public:
    SongBook(const Json& seed, std::shared_ptr<const EmployeeBook> employees, std::shared_ptr<const CampusClock> clock,
             SoundShelf& shelf)
        : employees_(std::move(employees)), clock_(std::move(clock)) {
        std::map<std::string, Json> songs;
        if (const Json* list = jsonFind(seed, "songs"); list && list->is_array())
            for (const Json& song : *list) {
                MadeSound sound{.seconds = std::clamp(jsonDouble(song, "seconds"), 0.1, 600.0)};
                if (const Json* tones = jsonFind(song, "tones"); tones && tones->is_array())
                    for (const Json& tone : *tones)
                        if (tone.is_number()) sound.tones.push_back(tone.get<double>());
                shelf.add(jsonText(song, "path"), std::move(sound));
                songs[jsonText(song, "path")] = song;
            }
        std::map<std::string, double> voices;
        if (const Json* list = jsonFind(seed, "voices"); list && list->is_array())
            for (const Json& voice : *list) {
                const double seconds = std::clamp(jsonDouble(voice, "seconds"), 0.1, 60.0);
                shelf.add(jsonText(voice, "path"),
                          MadeSound{.seconds = seconds, .tones = {jsonDouble(voice, "tone")}, .voice = true});
                voices[jsonText(voice, "path")] = seconds;
            }
        if (const Json* list = jsonFind(seed, "requests"); list && list->is_array())
            for (const Json& entry : *list) requests_.push_back(fromSeed(entry, songs, voices));
    }

    // Everybody's requests but the rejected ones, without the targets' numbers: the
    // public list names people, it does not hand out their employee numbers.
    Json all(const Request& request) const {
        std::lock_guard lock(mutex_);
        std::vector<const Filed*> shown;
        for (const auto& filed : requests_)
            if (jsonText(filed.record, "status") != "3") shown.push_back(&filed);
        Json answer = page(request, shown);
        for (Json& row : answer["requestSongList"])
            if (row.is_object() && row.contains("targetList") && row["targetList"].is_array())
                for (Json& target : row["targetList"])
                    if (target.is_object()) target.erase("targetNo");
        return answer;
    }

    // How many of her requests wait for review: those whose play date has not passed.
    std::size_t underReview(const std::string& userNo) const {
        std::lock_guard lock(mutex_);
        return underReviewLocked(userNo);
    }
    std::size_t underReviewLocked(const std::string& userNo) const {
        const std::string today = clock_->day(0);
        return std::count_if(requests_.begin(), requests_.end(), [&](const Filed& filed) {
            return filed.empNo == userNo && statusOn(filed.record, today) == "1";
        });
    }
    // Her requests, in any state, played in the month of `playDate`.
    std::size_t ofMonthLocked(const std::string& userNo, const std::string& playDate) const {
        return std::count_if(requests_.begin(), requests_.end(), [&](const Filed& filed) {
            return filed.empNo == userNo && jsonText(filed.record, "playDate").substr(0, 7) == playDate.substr(0, 7);
        });
    }

    // A request of the token's employee: one to five existing targets of one kind, a song
    // and its singer, a play date two days ahead at the earliest and a year at the latest,
    // and a written wish or a voice this employee uploaded (`voice`, taken by this
    // request), whose length is the one its MP3 has. The voice a request names is held
    // from the first check on: taken if the request is filed with it, else let go.
    Answer file(const Request& request, const SongDirectory& directory, VoiceUploads& voices, const EmployeeLedger& ledger) {
        const Json body = request.json();
        const Json* form = jsonFind(body, "requestSong");
        if (!form || !form->is_object()) return Answer::error(400, "點歌信息有誤！");
        // Whatever the wish's kind says: a voice of hers the request names is hers no more
        // unless the request takes it.
        const Json* named = jsonFind(*form, "wishes");
        VoiceUploads::Claim voice = named && named->is_string() ? voices.claim(request.userNo, named->get<std::string>())
                                                                : VoiceUploads::Claim();
        const auto built = StoredRecordBuilder::build(*form, requestColumns(directory));
        if (!built) return Answer::refusal(*built.refused);
        const Json& kept = built.record;
        const auto wished = StoredRecordBuilder::build(*form, wishTypeColumns());
        if (!wished) return Answer::refusal(*wished.refused);
        const std::string wishType = jsonText(wished.record, "wishType");
        const auto wish = StoredRecordBuilder::build(*form, wishColumns(wishType));
        if (!wish) return Answer::refusal(*wish.refused);
        const std::string wishes = jsonText(wish.record, "wishes");
        Json record{{"requestEmpName", employees_->text(request.userNo, "empName")},
                    {"requestDept", employees_->text(request.userNo, "departmentName")},
                    {"targetType", kept.at("targetType")},
                    {"targetList", kept.at("targetList")},
                    {"songName", kept.at("songName")},
                    {"singer", kept.at("singer")},
                    {"playDate", jsonText(kept, "playDate").substr(0, 10) + "T00:00:00"},
                    {"wishType", wishType},
                    {"wishes", wishes},
                    {"status", "1"}};
        // Counted and added under one lock, before a voice is taken by the request.
        std::lock_guard lock(mutex_);
        if (auto full = ledger.refusalPast(kSongRequestsKind, underReviewLocked(request.userNo)))
            return Answer::refusal(*full);
        if (ofMonthLocked(request.userNo, jsonText(record, "playDate")) >= kMostSongRequests)
            return Answer::refusal(kFullMonthOfSongs);
        if (wishType == "B") {
            if (!voice.holds(wishes)) return Answer::refusal("請先上傳語音！");
            // The MP3's own length; the length the form states is not read.
            record["wishLength"] = double(VoiceUploads::wholeSeconds(voice.voice().seconds));
            voice.take();
        }
        requests_.insert(requests_.begin(), Filed{request.userNo, std::move(record)});
        return Answer::json(Json{{"success", true}});
    }

    // What a request keeps of its form, each column refused with the form's message in
    // the order the form checks them (the app sends some as numbers); the targets are
    // the directory's, whatever the form wrote of them.
    RecordColumns requestColumns(const SongDirectory& directory) const {
        const std::string longest = std::to_string(kLongestSongText);
        RecordColumns form("祝福對象有誤！");
        form.text("songName")
            .needed()
            .notEmpty()
            .upTo(kLongestSongText, "歌曲名稱不能超過" + longest + "字！")
            .orNumber()
            .refusedWith("請填寫歌曲和歌手！");
        form.text("singer")
            .needed()
            .notEmpty()
            .upTo(kLongestSongText, "歌手名稱不能超過" + longest + "字！")
            .orNumber()
            .refusedWith("請填寫歌曲和歌手！");
        // Two days ahead at the earliest, a year at the latest.
        form.text("playDate")
            .needed()
            .checkedBy([clock = clock_](const Json& date) -> std::optional<Json> {
                const std::string& text = date.get_ref<const std::string&>();
                const std::string day = text.substr(0, 10);
                if (!Request::readDay(text, '-') || day < clock->day(2).substr(0, 10) ||
                    day > clock->day(366).substr(0, 10))
                    return std::nullopt;
                return date;
            })
            .refusedWith("播放日期須在兩天之後！");
        form.text("targetType").needed().orNumber().oneOf({"1", "2"}).refusedWith("祝福對象有誤！");
        RecordColumns target("祝福對象有誤！");
        target.text("targetNo").needed().orNumber();
        form.list("targetList", std::move(target))
            .needed()
            .upTo(kMostSongTargets)
            .checkedBy([](const Json& targets) { return targets.empty() ? std::nullopt : std::optional<Json>(targets); })
            .refusedWith("祝福對象須為1至5個！");
        form.checkedBy([&directory](const Json& kept) -> std::optional<Json> {
            const std::string type = jsonText(kept, "targetType");
            Json targets = Json::array();
            std::set<std::string> seen;
            for (const Json& target : kept.at("targetList")) {
                const std::string number = jsonText(target, "targetNo");
                const Json* entry = directory.find(type, number);
                if (!entry || !seen.insert(number).second) return std::nullopt;
                if (type == "1")
                    targets.push_back({{"targetNo", number}, {"targetName", jsonText(*entry, "empName")},
                                       {"targetDept", jsonText(*entry, "deptDesc")}});
                else
                    targets.push_back({{"targetNo", number}, {"targetDept", jsonText(*entry, "deptDesc")}});
            }
            Json record = kept;
            record["targetList"] = std::move(targets);
            return record;
        });
        return form;
    }
    // The wish is read once the rest stands: its kind first, then the words or the
    // uploaded voice's path that kind takes.
    static const RecordColumns& wishTypeColumns() {
        static const RecordColumns columns = [] {
            RecordColumns wish("祝福類型有誤！");
            wish.text("wishType").needed().orNumber().oneOf({"A", "B"});
            return wish;
        }();
        return columns;
    }
    static RecordColumns wishColumns(const std::string& wishType) {
        if (wishType == "A") {
            RecordColumns wish("請填寫祝福！");
            wish.text("wishes")
                .needed()
                .notEmpty()
                .upTo(kLongestWish, "祝福內容不能超過" + std::to_string(kLongestWish) + "字！")
                .orNumber();
            return wish;
        }
        RecordColumns voice("請先上傳語音！");
        voice.text("wishes").needed().orNumber();
        return voice;
    }

    Json own(const Request& request) const {
        std::lock_guard lock(mutex_);
        std::vector<const Filed*> shown;
        for (const auto& filed : requests_)
            if (!request.userNo.empty() && filed.empNo == request.userNo) shown.push_back(&filed);
        return page(request, shown);
    }

private:
    struct Filed {
        std::string empNo;
        Json record;
    };

    // A request's state on `today` ("yyyy-MM-dd..."): one still under review whose play date
    // has passed was played, and reads closed ("2"). Nobody reviews the sandbox's requests,
    // so the date is what closes them.
    static std::string statusOn(const Json& record, const std::string& today) {
        std::string status = jsonText(record, "status");
        if (status == "1" && jsonText(record, "playDate").substr(0, 10) < today.substr(0, 10)) status = "2";
        return status;
    }

    Json page(const Request& request, const std::vector<const Filed*>& shown) const {
        auto [first, end] = request.pageSlice(shown.size());
        const std::string today = clock_->day(0);
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) {
            rows.push_back(shown[i]->record);
            rows.back()["status"] = statusOn(shown[i]->record, today);
        }
        return Json{{"requestSongList", rows}, {"total", shown.size()}};
    }

    // A seeded request's play date: its calendar day ("playDate", "yyyy-MM-dd"), which reads
    // the same on every later day, else a day counted from the day the world is seeded.
    std::string playDateOf(const Json& entry) const {
        const std::string day = jsonText(entry, "playDate");
        if (!day.empty()) return day.substr(0, 10) + "T00:00:00";
        return clock_->day(jsonInt(entry, "playInDays"));
    }

    Filed fromSeed(const Json& entry, const std::map<std::string, Json>& songs,
                   const std::map<std::string, double>& voices) const {
        const std::string empNo = jsonText(entry, "requestEmpNo");
        Json record{{"requestEmpName", employees_->text(empNo, "empName")},
                    {"requestDept", employees_->text(empNo, "departmentName")},
                    {"targetType", jsonText(entry, "targetType")},
                    {"songName", jsonText(entry, "songName")},
                    {"singer", jsonText(entry, "singer")},
                    {"playDate", playDateOf(entry)},
                    {"wishType", jsonText(entry, "wishType")},
                    {"status", jsonText(entry, "status")}};
        Json targets = Json::array();
        const bool persons = jsonText(entry, "targetType") == "1";
        if (const Json* list = jsonFind(entry, "targets"); list && list->is_array())
            for (const Json& target : *list) {
                if (persons) {
                    const std::string no = jsonText(target, "targetNo");
                    targets.push_back(Json{{"targetNo", no},
                                           {"targetName", employees_->text(no, "empName")},
                                           {"targetDept", employees_->text(no, "departmentName")}});
                } else {
                    targets.push_back(Json{{"targetDept", jsonText(target, "targetDept")}});
                }
            }
        record["targetList"] = targets;
        if (entry.contains("song")) {
            const std::string path = jsonText(entry, "song");
            auto known = songs.find(path);
            // A file that was lost keeps the request's names.
            record["song"] = Json{{"songName", known != songs.end() ? jsonText(known->second, "songName")
                                                                   : jsonText(entry, "songName")},
                                  {"singer", known != songs.end() ? jsonText(known->second, "singer")
                                                                 : jsonText(entry, "singer")},
                                  {"songPath", path}};
        }
        if (jsonText(entry, "wishType") == "A") {
            record["wishes"] = jsonText(entry, "wishes");
        } else {
            const std::string voice = jsonText(entry, "voice");
            record["wishes"] = voice;
            auto length = voices.find(voice);
            record["wishLength"] = length != voices.end() ? length->second : 0.0;
        }
        return Filed{empNo, std::move(record)};
    }

    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
    mutable std::mutex mutex_;
    std::vector<Filed> requests_;
};

}  // namespace

void addSongRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                   std::shared_ptr<const EmployeeBook> employees) {
    Json seed = Json::object();
    if (!seedFile.empty())
        if (auto parsed = readJsonFile(seedFile)) seed = *parsed;
    auto shelf = std::make_shared<SoundShelf>();
    auto book = std::make_shared<SongBook>(seed, std::move(employees), sandbox.sharedClock(), *shelf);
    sandbox.ledger().declare(kSongRequestsKind, kMostSongRequests, kTooManySongRequests,
                             [weak = std::weak_ptr<SongBook>(book)](const std::string& userNo) {
                                 auto songs = weak.lock();
                                 return songs ? songs->underReview(userNo) : 0;
                             },
                             {"vlhb/hr_nau/RequestSong_submitRequestSong.action"});
    sandbox.handleRead("vlhb/hr_nau/RequestSong_queryRequestSongs.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const SongBook& songs) {
                           return Answer::json(songs.all(request));
                       }, book);
    sandbox.handleRead("vlhb/hr/RequestSong_queryRequestSongsByEmp.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const SongBook& songs) {
                           return Answer::json(songs.own(request));
                       }, book);
    // The directory lies outside the login groups, yet only a session may search it.
    auto directory = std::make_shared<const SongDirectory>(seed);
    sandbox.handleRead("vlhb/hr_nau/RequestSong_queryInfoByEmpNo.action", true,
                       [](const Sandbox&, const Request& request, const SongDirectory& staff) {
                           return Answer::json(staff.search(request));
                       }, directory);
    // Voice wishes as their employees upload them: an MP3 of at most 2 MB each (its tag
    // at most 16 KB), served where its answer says, and taken by a request of that
    // employee only.
    auto uploads = std::make_shared<VoiceUploads>();
    auto clock = sandbox.sharedClock();
    sandbox.ledger().declare(kUnsentVoicesKind, kMostUnsentVoices, kTooManyUnsentVoices,
                             [weak = std::weak_ptr<VoiceUploads>(uploads), clock](const std::string& userNo) {
                                 auto voices = weak.lock();
                                 return voices ? voices->unsent(userNo, clock->seconds()) : 0;
                             },
                             {"vlhb/hr/voiceUpload.action"});
    sandbox.handle("vlhb/hr/voiceUpload.action", Sandbox::Writes, [uploads, clock, server = &sandbox](const Request& request) {
        for (const auto& file : request.files) {
            if (file.name != "files") continue;
            const auto mp3 =
                file.content.size() > VoiceUploads::kMaxBytes ? std::nullopt : FramesOnlyMp3::inspect(file.content);
            if (!mp3 || FramesOnlyMp3::leadingTagBytes(file.content) > VoiceUploads::kMaxTagBytes)
                return Answer::error(400, "語音文件有誤！");
            const double seconds = VoiceUploads::soundSeconds(*mp3);
            if (seconds < VoiceUploads::kShortestSeconds ||
                VoiceUploads::wholeSeconds(seconds) > VoiceUploads::kLongestSeconds)
                return Answer::refusal("語音長度須為1至30秒！");
            auto added = uploads->add(server->ledger(), request.userNo, file.content, seconds, clock->seconds());
            if (added.path.empty()) return Answer::refusal(added.refusal);
            return Answer::json(Json{{"voicePath", added.path}});
        }
        return Answer::error(400, "未收到語音文件！");
    });
    // One route serves the uploads, looked up as they are asked for, however many come and go.
    const std::string downloads(kDownloads);
    sandbox.handleFolder(downloads + VoiceUploads::kFolder, Sandbox::Reads,
                         [voices = std::shared_ptr<const VoiceUploads>(uploads)](const Request& r) {
        auto bytes = voices->bytes(r.path.substr(kDownloads.size()));
        if (!bytes) return Answer::error(404, "no such file");
        return rangedFileAnswer(r, *bytes, "audio/mpeg");
    }, false);
    sandbox.handle(
        "vlhb/hr_nau/RequestSong_submitRequestSong.action", Sandbox::Writes,
        [book, directory, uploads, server = &sandbox](const Request& request) {
            return book->file(request, *directory, *uploads, server->ledger());
        },
        true);
    for (const auto& made : shelf->sounds())
        sandbox.handleRead(downloads + made.first, false,
                           [](const Sandbox&, const Request& request, const SoundShelf& sounds) {
                               return rangedFileAnswer(request, sounds.bytes(request.path.substr(kDownloads.size())),
                                                       "audio/mpeg");
                           }, shelf);
}

}  // namespace hv::sandbox
