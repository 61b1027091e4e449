#include "sandbox/campus/SongRoutes.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/media/Mp3Encoder.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

constexpr int kSongRate = 16000;
constexpr int kSongKbps = 32;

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
    std::string bytes(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto made = made_.find(path);
        if (made != made_.end()) return made->second;
        auto sound = sounds_.find(path);
        if (sound == sounds_.end()) return {};
        return made_[path] = synthesise(sound->second);
    }

private:
    std::map<std::string, MadeSound> sounds_;
    std::mutex mutex_;
    std::map<std::string, std::string> made_;
};

class SongBook {
public:
    SongBook(const Json& seed, std::shared_ptr<const EmployeeBook> employees, SoundShelf& shelf)
        : employees_(std::move(employees)) {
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

    Json all(const Request& request) const {
        std::lock_guard lock(mutex_);
        std::vector<const Filed*> shown;
        for (const auto& filed : requests_)
            if (jsonText(filed.record, "status") != "3") shown.push_back(&filed);
        return page(request, shown);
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

    static Json page(const Request& request, const std::vector<const Filed*>& shown) {
        auto [first, end] = request.pageSlice(shown.size());
        Json rows = Json::array();
        for (std::size_t i = first; i < end; ++i) rows.push_back(shown[i]->record);
        return Json{{"requestSongList", rows}, {"total", shown.size()}};
    }

    Filed fromSeed(const Json& entry, const std::map<std::string, Json>& songs,
                   const std::map<std::string, double>& voices) const {
        const std::string empNo = jsonText(entry, "requestEmpNo");
        Json record{{"requestEmpName", employees_->text(empNo, "empName")},
                    {"requestDept", employees_->text(empNo, "departmentName")},
                    {"targetType", jsonText(entry, "targetType")},
                    {"songName", jsonText(entry, "songName")},
                    {"singer", jsonText(entry, "singer")},
                    {"playDate", seedDay(jsonInt(entry, "playInDays"))},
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
    mutable std::mutex mutex_;
    std::vector<Filed> requests_;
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

private:
    Json persons_ = Json::array(), departments_ = Json::array();
};

}  // namespace

void addSongRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile,
                   std::shared_ptr<const EmployeeBook> employees) {
    Json seed = Json::object();
    if (!seedFile.empty())
        if (auto parsed = parseJson(readFileBytes(seedFile))) seed = *parsed;
    auto shelf = std::make_shared<SoundShelf>();
    auto book = std::make_shared<SongBook>(seed, std::move(employees), *shelf);
    sandbox.handle("vlhb/hr_nau/RequestSong_queryRequestSongs.action",
                   [book](const Request& request) { return Answer::json(book->all(request)); });
    sandbox.handle("vlhb/hr/RequestSong_queryRequestSongsByEmp.action",
                   [book](const Request& request) { return Answer::json(book->own(request)); });
    // The directory lies outside the login groups, yet only a session may search it.
    auto directory = std::make_shared<const SongDirectory>(seed);
    sandbox.handle(
        "vlhb/hr_nau/RequestSong_queryInfoByEmpNo.action",
        [directory](const Request& request) { return Answer::json(directory->search(request)); }, true);
    for (const auto& made : shelf->sounds()) {
        const std::string path = made.first;
        sandbox.handle(
            "vlhb/resources/download/" + path,
            [shelf, path](const Request& request) {
                return rangedFileAnswer(request, shelf->bytes(path), "audio/mpeg");
            },
            false);
    }
}

}  // namespace hv::sandbox
