#include "sandbox/ui/AttachmentRoutes.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <variant>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/JpegDecoder.h"
#include "platform/ui/Image.h"
#include "sandbox/PeerNetwork.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/UploadSpool.h"
#include "sandbox/ui/DecodingCharge.h"
#include "sandbox/ui/DecodingTurns.h"

namespace hv::sandbox {

namespace {

// A file held on disk, not in memory, for as long as a stored file names it.
struct SpooledFile {
    std::filesystem::path path;
    ~SpooledFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

struct StoredFile {
    long long affixId = 0;
    long long itemNo = 0;
    // The bytes: in memory, or on disk (the no-login uploads, which anyone may send).
    std::string fileOldName, fileName, content;
    std::shared_ptr<const SpooledFile> spooled;
    std::size_t size = 0;
    // What the bytes decode as ("image/jpeg", "image/png"); empty for any other file.
    std::string pictureType;
    bool cover = false;
};

// Who may reach a group: the employee who made it, or, for a group the no-login flow
// (changing one's number before logging in) made, whoever holds its number: each such
// group is its own, reached by its eighteen random digits.
constexpr const char* kNoLoginOwner = "(no login) ";
std::string noLoginOwnerOf(const std::string& number) { return kNoLoginOwner + number; }

struct Group {
    std::string owner;
    std::vector<StoredFile> files;
    // Serves a filing: takes no upload and no delete.
    bool frozen = false;
    // For a group made without a login: when it was made, and filed (campus clock seconds).
    std::time_t made = 0, filed = 0;
    // A dating profile's: one cover and twelve life photos, whatever route uploads.
    bool dating = false;
    // When its last file was deleted (the store's running count); 0 while it holds files.
    unsigned long long emptied = 0;
};

// What anyone may upload without a login, for the photos of a number change: pictures
// only, each of a phone photo's size, a few a group; per address, and per network (one
// holder has many addresses of one network), a few groups and bytes a day. Over all
// addresses the bytes held on disk are bounded (Sandbox::noLoginUploadBytes), not the
// pictures sent: a group no filing took is gone after an hour, and its bytes with it, so
// that strangers' small pictures leave room for an employee's own.
//
// An upload is counted against its address and network before its pictures are decoded:
// one refused, damaged or not a picture at all costs the sender what a stored one does,
// so that no address repeats a costly decode without end. The pictures a day are those
// of the groups a day, full.
struct NoLoginBounds {
    static constexpr std::size_t kFileBytes = 5u << 20;
    static constexpr std::size_t kGroupFiles = 9;
    static constexpr int kGroupsPerPeer = 5;
    static constexpr std::size_t kBytesPerPeer = 30u << 20;
    static constexpr std::size_t kFilesPerPeer = kGroupsPerPeer * kGroupFiles;
    static constexpr int kGroupsPerNetwork = 2 * kGroupsPerPeer;
    static constexpr std::size_t kBytesPerNetwork = 2 * kBytesPerPeer;
    static constexpr std::size_t kFilesPerNetwork = 2 * kFilesPerPeer;
    static constexpr std::time_t kUnfiledLifetime = 3600;
    static constexpr std::time_t kDay = 24 * 3600;
    // A filed group's photos are kept while its papers may be shown at the service
    // centre: three working days are asked for, a week of any days holds them.
    static constexpr std::time_t kFiledLifetime = 7 * kDay;
    // The kinds of act counted against an address and its network.
    static constexpr const char* kGroupsKind = "no-login photo groups";
    static constexpr const char* kBytesKind = "no-login upload bytes";
    static constexpr const char* kFilesKind = "no-login pictures";
    static constexpr PeerAllowance kGroups{kGroupsPerPeer, kGroupsPerNetwork, kDay};
    static constexpr PeerAllowance kBytes{kBytesPerPeer, kBytesPerNetwork, kDay};
    static constexpr PeerAllowance kFiles{kFilesPerPeer, kFilesPerNetwork, kDay};
};

// What one employee keeps in attachment groups at most, over all her groups.
constexpr std::size_t kBytesPerEmployee = 100u << 20;

// The largest picture the app sends: a phone camera's photo (4032 x 3024, either way up),
// or two of them joined one above the other (the ID card's two sides). A picture whose
// header claims more, or hides its size, is refused without being decoded, and the
// decoder holds the size it reads itself to the same cap; pictures are decoded two at a
// time, one at a time for each employee (DecodingTurns).
constexpr PictureCap kLargestSent{.longestSide = 2 * 4032, .mostPixels = 2.0 * 4032 * 3024};
constexpr std::size_t kDecodingAtOnce = 2;

// The most files one upload with a login carries: a panel sends the pictures added since
// its last upload, and the fullest panel (a dating profile's life photos) holds twelve.
constexpr std::size_t kFilesPerUpload = 12;

// An employee's decoding time, charged in the ledger before her pictures are decoded, at
// what their headers say they may cost (decodingChargeOf). A minute at once, earned back
// over an hour: a phone photo of one scan costs some 60 ms, so a person attaching photos
// never meets it; 150 photos of fifteen scans cost 137 s.
constexpr double kDecodingSeconds = 60;
constexpr std::time_t kDecodingWindow = 3600;
constexpr const char* kDecodingKind = "picture decoding seconds";
constexpr const char* kDecodingSpent = "圖片處理時間已達上限，請稍後再試！";

constexpr const char* kGroupBacksAnother = "該附件已用於其他申請！";
constexpr const char* kNotYourGroup = "附件不存在或不是您的附件！";
constexpr const char* kFrozen = "申請已提交，附件不能再更改！";
constexpr const char* kNoLoginPicturesOnly = "只能上傳5MB以內的圖片！";
constexpr const char* kNoLoginTooMuch = "上傳的附件過多，請明天再試！";
constexpr const char* kNoLoginFull = "上傳的附件過多，請稍後再試！";
constexpr const char* kEmployeeFull = "附件空間已滿，請刪除部分附件後再上傳！";
constexpr const char* kPictureTooLarge = "圖片過大";
constexpr const char* kPhotoGroupOwner = "photo-group-owner";
constexpr const char* kDatingGroup = "dating-photo-group";
constexpr const char* kTakeDatingGroup = "take-dating-photo-group";
constexpr const char* kPortraitIsCover = "portrait-is-cover";
constexpr const char* kNoDatingPhoto = "請上傳照片！";
constexpr const char* kPicturesOnly = "圖片格式有誤！";
// A profile's group holds one cover, which a new one replaces, and twelve life photos.
constexpr std::size_t kLifePhotos = 12;
// Every form's attachments are a group of their own, kept with the form: past this many
// groups an employee deletes some first. An upload brings at least one file.
constexpr const char* kAttachmentGroupsKind = "attachment groups";
constexpr std::size_t kMostAttachmentGroups = 500;
constexpr const char* kTooManyAttachmentGroups = "附件組已達500組，請先刪除不用的附件！";
constexpr const char* kNoFileSent = "請選擇要上傳的附件！";
// An emptied group is let go: it no longer counts, and past this many of an employee's
// emptied groups that no record names, the longest-empty one is forgotten. Those she
// emptied last stay hers, as the open form that holds one still shows it, empty, and
// adds to it again; one a record names stays hers while the record does.
constexpr std::size_t kEmptyGroupsKept = 20;

struct Store {
    mutable std::mutex mutex;
    std::map<std::string, Group> groups;
    long long nextId = 1;
    DecodingTurns decoding{kDecodingAtOnce};
    // The pictures decoded so far: what the server has spent decoding, counted.
    std::atomic<unsigned long long> decoded{0};
    // Where the no-login uploads are held: the server's own folder of the spool, gone
    // with it (its files first, with the groups).
    UploadSpool spool;
    std::atomic<unsigned long long> nextSpooled{1};

    ~Store() { groups.clear(); }

    // Whether an upload naming `number` starts a new group: one naming none, or, for an
    // employee, one naming a group forgotten after it was emptied (a form that still
    // holds its number is answered the new one).
    bool startsGroup(const std::string& number, bool noLogin) const {
        return number.empty() || (!noLogin && !groups.count(number));
    }

    // The groups an employee holds files in (under `mutex`): an emptied one counts no more.
    std::size_t groupsOf(const std::string& userNo) const {
        return std::count_if(groups.begin(), groups.end(), [&](const auto& entry) {
            return entry.second.owner == userNo && !entry.second.files.empty();
        });
    }

    // Marks the group `number` emptied (under `mutex`); forgetEmptied lets it go later.
    void markEmptied(const std::string& number) { groups.at(number).emptied = ++emptiedSoFar; }

    // Forgets the owner's longest-empty groups past the few kept (under `mutex`). A group a
    // record names (`named`) stays, and so does one frozen for a filing: both are a
    // record's, whose form shows the group and adds to it again.
    void forgetEmptied(const std::string& owner, const std::set<std::string>& named) {
        std::vector<std::map<std::string, Group>::iterator> empty;
        for (auto it = groups.begin(); it != groups.end(); ++it)
            if (it->second.owner == owner && it->second.files.empty() && !it->second.frozen && !named.count(it->first))
                empty.push_back(it);
        if (empty.size() <= kEmptyGroupsKept) return;
        std::sort(empty.begin(), empty.end(), [](const auto& a, const auto& b) { return a->second.emptied < b->second.emptied; });
        for (std::size_t i = 0; i + kEmptyGroupsKept < empty.size(); ++i) groups.erase(empty[i]);
    }
    unsigned long long emptiedSoFar = 0;

    // Writes bytes to a file of the spool; null when they cannot be held there.
    std::shared_ptr<const SpooledFile> spoolBytes(const std::string& bytes) {
        if (spool.folder().empty()) return nullptr;
        auto file = std::make_shared<SpooledFile>();
        file->path = spool.folder() / std::to_string(nextSpooled++);
        std::ofstream out(file->path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return nullptr;
        return file;
    }

    // The bytes the no-login groups hold, filed or not.
    std::size_t noLoginBytesHeld() const {
        std::size_t bytes = 0;
        for (const auto& [number, group] : groups)
            if (group.owner.starts_with(kNoLoginOwner))
                for (const auto& f : group.files) bytes += f.size;
        return bytes;
    }

    // Forgets the no-login groups whose time is over: unfiled ones after an hour, filed
    // ones once their papers' time at the service centre is.
    void forgetOld(std::time_t now) {
        std::erase_if(groups, [now](const auto& entry) { return over(entry.second, now); });
    }
    // Whether a no-login group's time is over at `now`, to be forgotten.
    static bool over(const Group& g, std::time_t now) {
        return g.owner.starts_with(kNoLoginOwner) &&
               (g.frozen ? g.filed <= now - NoLoginBounds::kFiledLifetime : g.made <= now - NoLoginBounds::kUnfiledLifetime);
    }

    // The bytes an employee keeps over all her groups.
    std::size_t bytesOf(const std::string& owner) const {
        std::size_t bytes = 0;
        for (const auto& [number, group] : groups)
            if (group.owner == owner)
                for (const auto& f : group.files) bytes += f.size;
        return bytes;
    }

    // The caller's group by number; null when there is none or it is someone else's.
    const Group* reachable(const std::string& number, const std::string& owner) const {
        auto it = groups.find(number);
        return it == groups.end() || it->second.owner != owner ? nullptr : &it->second;
    }
    Group* reachable(const std::string& number, const std::string& owner) {
        return const_cast<Group*>(std::as_const(*this).reachable(number, owner));
    }
    // A new group number nobody can guess: eighteen random digits.
    std::string newGroupNumber() {
        for (;;) {
            std::string bytes = randomBytes(8);
            unsigned long long value = 0;
            for (unsigned char b : bytes) value = (value << 8) | b;
            std::string number = std::to_string(100000000000000000ULL + value % 900000000000000000ULL);
            if (!groups.count(number)) return number;
        }
    }
};

// A stored name that keeps the upload's extension but nothing else of its name, so
// that no client-chosen text becomes a path.
std::string storedName(long long id, const std::string& uploaded) {
    std::string ext;
    auto dot = uploaded.rfind('.');
    if (dot != std::string::npos) {
        for (char c : uploaded.substr(dot + 1))
            if (std::isalnum(static_cast<unsigned char>(c))) ext += static_cast<char>(std::tolower(c));
    }
    return std::to_string(id) + (ext.empty() ? "" : "." + ext.substr(0, 8));
}

std::string extensionOf(const std::string& fileName) {
    std::string ext;
    if (auto dot = fileName.rfind('.'); dot != std::string::npos)
        for (char c : fileName.substr(dot + 1)) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The kinds of file the app opens from an attachment list.
bool isAcceptedKind(const std::string& fileName) {
    static const std::set<std::string> kinds = {"xls", "xlsx", "doc", "docx", "txt", "jpg", "jpeg", "tif",
                                                "tiff", "png", "pdf", "ppt", "mht", "pptx", "zip"};
    return kinds.count(extensionOf(fileName)) > 0;
}

// A part that calls itself a picture, by its name or its type, must be one: bytes of
// anything else (a page of HTML named ".jpg") are not kept under a picture's name.
bool isPictureNamed(const Request::File& part) {
    const std::string ext = extensionOf(part.fileName);
    return ext == "jpg" || ext == "jpeg" || ext == "png" ||
           (part.contentType.starts_with("image/") && ext != "tif" && ext != "tiff");
}

// Whether the bytes' header claims a picture larger than the app sends, or, starting as
// a picture, does not tell its size where a picture's header does (a junk byte after a
// JPEG's start, which its decoder would skip): a size not told is taken as too large.
bool largerThanSent(const std::string& bytes) {
    const Size size = Image::pixelSizeOfData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (size.width <= 0 || size.height <= 0) return !decodedTypeOf(bytes).empty();
    return size.width > kLargestSent.longestSide || size.height > kLargestSent.longestSide ||
           size.width * size.height > kLargestSent.mostPixels;
}

// What the server read a file as: the type it is served as a picture with, empty when
// its bytes are no picture the server decodes (one larger than the app sends is not
// decoded), and how far a JPEG's decode went.
struct PictureReading {
    std::string type;
    JpegWork work;
    double seconds = 0;  // the processor time the decode took
};
PictureReading pictureTypeOf(Store& store, const std::string& bytes, const std::string& caller) {
    PictureReading reading;
    std::string type = decodedTypeOf(bytes);
    if (type.empty() || largerThanSent(bytes)) return reading;
    bool decodes = false;
    {
        DecodingTurns::Turn turn(store.decoding, caller);
        ++store.decoded;
        const double start = threadSeconds();
        decodes = decodePicture(bytes, kLargestSent, &reading.work).has_value();
        reading.seconds = threadSeconds() - start;
    }
    if (decodes) reading.type = std::move(type);
    return reading;
}

// What decoding the bytes may cost, in processor seconds, read before any pixel is made:
// nothing for bytes the server does not decode.
double decodingCostOf(const std::string& bytes) { return largerThanSent(bytes) ? 0 : decodingChargeOf(bytes); }

// The refusal of a picture the decoder stopped in for its bounds, which say so; nothing
// for any other.
std::optional<Answer> decoderRefusal(const JpegWork& work) {
    if (work.stop == JpegWork::Stop::tooManyScans)
        return Answer::refusal("圖片的掃描層數超過" + std::to_string(JpegDecoder::kMostScans) + "層，無法處理！");
    if (work.stop == JpegWork::Stop::overBudget)
        return Answer::refusal("圖片解碼超過" + std::to_string(int(JpegDecoder::kBudgetSeconds)) + "秒，無法處理！");
    return std::nullopt;
}

// A seeded file's type: the seeds are the same for every server a process starts, so each
// is decoded once.
std::string seededPictureTypeOf(Store& store, const std::string& bytes) {
    static std::mutex mutex;
    static std::map<std::string, std::string> types;  // by content
    {
        std::lock_guard lock(mutex);
        if (auto it = types.find(bytes); it != types.end()) return it->second;
    }
    std::string type = pictureTypeOf(store, bytes, "(seed)").type;
    std::lock_guard lock(mutex);
    types.emplace(bytes, type);
    return type;
}

// A seeded file's bytes from their base64 text, decoded once in a process as well.
std::string seededBytesOf(const std::string& base64) {
    static std::mutex mutex;
    static std::map<std::string, std::string> decoded;  // by text
    std::lock_guard lock(mutex);
    auto it = decoded.find(base64);
    if (it == decoded.end()) it = decoded.emplace(base64, base64Decode(base64).value_or("")).first;
    return it->second;
}

bool safeGroup(const std::string& g) {
    if (g.empty() || g.size() > kLongestPhotoGroupNumber) return false;
    for (char c : g)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Where the stored files are served: "<kDownloads><relativeFolder(group)>/<stored name>".
constexpr const char* kDownloads = "vlhb/resources/download/";
std::string relativeFolder(const std::string& group) { return "affix/" + group; }

std::string origin(const Request& r) {
    auto host = r.headers.find("host");
    return "http://" + (host == r.headers.end() ? std::string("127.0.0.1") : host->second);
}

Json listOf(const Request& r, const std::vector<StoredFile>& files, const std::string& group) {
    Json list = Json::array();
    std::string base = origin(r) + "/" + kDownloads;
    for (const auto& f : files) {
        std::string rel = relativeFolder(group) + "/" + f.fileName;
        list.push_back(Json{{"affixId", f.affixId},     {"itemNo", f.itemNo},
                            {"filePath", relativeFolder(group)}, {"fileName", f.fileName},
                            {"fileOldName", f.fileOldName},      {"afffixGroupNo", group},
                            {"imgInfoId", f.affixId},     {"imgUrl", base + rel},
                            {"smallImgUrl", base + rel},  {"isCoverImg", f.cover ? "Y" : "N"}});
    }
    return list;
}

// Every route acts for its caller: the token's employee, or the holder of a no-login
// group's number.
std::string callerOf(const Request& r, bool noLogin) {
    return noLogin ? noLoginOwnerOf(r.param("affixGroupNo")) : r.userNo;
}

// The caller's group's files. Another's group lists as an empty one: the answer does not
// tell it exists; so does a no-login group whose time is over, as the next upload forgets it.
Answer listGroup(const Sandbox& sandbox, const Request& r, const Store& store, bool noLogin) {
    const std::string number = r.param("affixGroupNo");
    std::lock_guard lock(store.mutex);
    const Group* group = store.reachable(number, callerOf(r, noLogin));
    if (group && noLogin && Store::over(*group, sandbox.clock().seconds())) group = nullptr;
    return Answer::json(Json{{"fileInfoList", group ? listOf(r, group->files, number) : Json::array()}});
}

// The stored files, looked up as they are asked for: one route however many files come
// and go (a deleted file is gone from its path with it).
void serveFiles(Sandbox& sandbox, const std::shared_ptr<Store>& store) {
    const std::string folder = kDownloads + relativeFolder("");
    sandbox.handleFolder(folder, Sandbox::Reads, [store = std::shared_ptr<const Store>(store), folder](const Request& r) {
        const std::string named = r.path.substr(folder.size());
        const auto slash = named.find('/');
        if (slash == std::string::npos) return Answer::error(404, "no such file");
        const std::string group = named.substr(0, slash), fileName = named.substr(slash + 1);
        std::optional<StoredFile> s;
        {
            std::lock_guard lock(store->mutex);
            if (auto it = store->groups.find(group); it != store->groups.end())
                for (const auto& f : it->second.files)
                    if (f.fileName == fileName) s = f;
        }
        if (!s) return Answer::error(404, "no such file");
        // A file on disk is read without the store's lock.
        std::string content = s->spooled ? readFileBytes(s->spooled->path) : std::move(s->content);
        // The server's own reading of the bytes decides: a picture is shown, anything
        // else (a page of HTML among them) only saved.
        if (!s->pictureType.empty()) return Answer{200, s->pictureType, std::move(content)};
        Answer file{200, "application/octet-stream", std::move(content)};
        file.headers = {{"Content-Disposition", "attachment"}, {"X-Content-Type-Options", "nosniff"}};
        return file;
    }, false);
}

}  // namespace

std::string ownPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const std::string& group) {
    if (group.empty() || userNo.empty()) return {};
    const Json photos = sandbox.answerAs(userNo, "vlhb/hr/queryAffix.action", Json{{"affixGroupNo", group}});
    const Json* files = jsonFind(photos, "fileInfoList");
    return files && files->is_array() && !files->empty() ? group : std::string();
}

bool isOwnPhotoGroupNumber(const Sandbox& sandbox, const std::string& userNo, const std::string& group) {
    return !group.empty() && !userNo.empty() && sandbox.ask(kPhotoGroupOwner, {group}) == userNo;
}

std::string keptPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const std::string& group) {
    return isOwnPhotoGroupNumber(sandbox, userNo, group) ? group : std::string();
}

void keepAsDatingGroup(Sandbox& sandbox, const std::string& group) {
    if (!group.empty()) sandbox.operate(kDatingGroup, {group});
}

std::optional<std::string> takeAsDatingGroup(Sandbox& sandbox, const std::string& userNo, const std::string& group,
                                             bool portraitIsCover) {
    if (group.empty() && portraitIsCover) return std::nullopt;
    std::vector<std::string> words{group, userNo};
    if (portraitIsCover) words.push_back(kPortraitIsCover);
    const std::string refused = sandbox.operate(kTakeDatingGroup, words).value_or(kNoDatingPhoto);
    return refused.empty() ? std::nullopt : std::optional<std::string>(refused);
}

PhotoGroupClaim claimPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const std::string& group,
                                const PhotoGroupBackers::Backer& self) {
    auto claim = sandbox.photoGroupBackers().claim(userNo, group, self);
    PhotoGroupClaim answer{std::nullopt, std::move(claim.held), std::move(claim.stored)};
    if (claim.notOwn) answer.refused = Answer::refusal(kNotYourGroup);
    else if (claim.backsAnother) answer.refused = Answer::refusal(kGroupBacksAnother);
    return answer;
}

PhotoGroupClaim claimPhotoGroup(const Sandbox& sandbox, const std::string& userNo, const Json& record, const char* key,
                                const PhotoGroupBackers::Backer& self) {
    return claimPhotoGroup(sandbox, userNo, jsonText(record, key), self);
}

NoLoginGroups addAttachmentRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    auto store = std::make_shared<Store>();
    sandbox.ledger().declareSpending(kDecodingKind, kDecodingSeconds, kDecodingWindow, kDecodingSpent);
    sandbox.ledger().declare(kAttachmentGroupsKind, kMostAttachmentGroups, kTooManyAttachmentGroups,
                             [weak = std::weak_ptr<Store>(store)](const std::string& userNo) -> std::size_t {
                                 auto held = weak.lock();
                                 if (!held || userNo.empty()) return 0;
                                 std::lock_guard lock(held->mutex);
                                 return held->groupsOf(userNo);
                             },
                             {"vlhb/hvAffix/uploadImgs.action"});
    if (!seedFile.empty()) {
        auto seed = readJsonFile(seedFile);
        if (seed && seed->is_object() && seed->contains("groups")) {
            // A seeded group belongs to the employee "owners" names; without one, to nobody.
            const Json* owners = jsonFind(*seed, "owners");
            for (auto it = (*seed)["groups"].begin(); it != (*seed)["groups"].end(); ++it) {
                if (!safeGroup(it.key())) continue;
                Group& group = store->groups[it.key()];
                const Json* owner = owners ? jsonFind(*owners, it.key()) : nullptr;
                group.owner = owner ? jsonAsText(*owner) : std::string("(seed)");
                for (const auto& entry : it.value()) {
                    StoredFile f;
                    f.affixId = store->nextId++;
                    f.itemNo = static_cast<long long>(group.files.size()) + 1;
                    f.fileOldName = jsonAsText(entry.value("fileOldName", Json("")));
                    f.fileName = storedName(f.affixId, f.fileOldName);
                    if (entry.contains("base64")) f.content = seededBytesOf(jsonAsText(entry["base64"]));
                    else f.content = jsonAsText(entry.value("text", Json("")));
                    f.size = f.content.size();
                    f.pictureType = seededPictureTypeOf(*store, f.content);
                    f.cover = entry.value("isCoverImg", Json("N")) == "Y";
                    group.files.push_back(f);
                }
            }
        }
    }

    serveFiles(sandbox, store);

    // Every route acts for its caller: the token's employee, or the holder of a no-login
    // group's number.
    // Why an upload of `files` files of `bytes` bytes cannot be taken, if it cannot: the
    // caps of the caller and of the group, checked before any picture is decoded and
    // again, with the store locked, before the files are kept. What the upload costs its
    // address's and network's day is the peer spending's to decide.
    auto refusal = [&sandbox, store](const Request& r, bool noLogin, bool dating, std::time_t now,
                                               std::size_t bytes) -> std::optional<Answer> {
        const std::string number = r.param("affixGroupNo");
        const std::size_t files = r.files.size();
        if (noLogin) {
            store->forgetOld(now);
            if (files > NoLoginBounds::kGroupFiles || bytes > NoLoginBounds::kBytesPerPeer)
                return Answer::refusal(kNoLoginTooMuch);
            if (store->noLoginBytesHeld() + bytes > sandbox.noLoginUploadBytes()) return Answer::refusal(kNoLoginFull);
        } else if (store->bytesOf(r.userNo) + bytes > kBytesPerEmployee) {
            return Answer::refusal(kEmployeeFull);
        }
        // A new group holds nothing yet.
        static const Group kNew;
        const Group* group = store->startsGroup(number, noLogin) ? &kNew : store->reachable(number, callerOf(r, noLogin));
        if (!group) return Answer::refusal("附件組號無效");
        if (group->frozen) return Answer::refusal(kFrozen);
        if (noLogin && group->files.size() + files > NoLoginBounds::kGroupFiles) return Answer::refusal(kNoLoginTooMuch);
        if (dating || group->dating) {
            // Whichever route adds to it.
            const bool cover = r.param("isCoverImg") == "Y";
            const auto lives = static_cast<std::size_t>(std::count_if(
                group->files.begin(), group->files.end(), [](const StoredFile& f) { return !f.cover; }));
            if (cover && files != 1) return Answer::refusal("封面只能上傳一張");
            if (!cover && lives + files > kLifePhotos) return Answer::refusal("生活照最多12張");
        }
        return std::nullopt;
    };
    // Keeps an upload its caller may send, once counted: the decoding paid for, then the
    // pictures looked at, their headers, then their pixels.
    auto keep = [&sandbox, store, refusal](const Request& r, bool noLogin, bool dating, std::size_t bytes) -> Answer {
        // An employee pays for the decoding before it starts, whatever it then finds, and
        // what it took beyond that once it is done, however the upload ends.
        double charged = 0, decoding = 0;
        if (!noLogin) {
            for (const auto& part : r.files) charged += decodingCostOf(part.content);
            if (auto refused = sandbox.ledger().spend(r.userNo, kDecodingKind, charged, sandbox.clock().seconds()))
                return Answer::refusal(*refused);
        }
        struct Settle {
            const std::function<void()> then;
            ~Settle() { then(); }
        } settle{[&] {
            if (!noLogin)
                sandbox.ledger().settle(r.userNo, kDecodingKind, settledDecodingCharge(charged, decoding) - charged,
                                        sandbox.clock().seconds());
        }};
        // Only then are the pictures looked at: their headers, then their pixels.
        std::vector<std::string> types;
        for (const auto& part : r.files) {
            const bool named = isPictureNamed(part);
            if ((noLogin || named) && largerThanSent(part.content)) return Answer::refusal(kPictureTooLarge);
            // The uploads without a login take their turns as one caller.
            PictureReading reading = pictureTypeOf(*store, part.content, noLogin ? kNoLoginOwner : r.userNo);
            decoding += reading.seconds;
            if ((noLogin || named) && reading.type.empty())
                if (auto refused = decoderRefusal(reading.work)) return *refused;
            types.push_back(std::move(reading.type));
            if (named && types.back().empty()) return Answer::refusal("圖片格式有誤！");
            if (noLogin && types.back().empty()) return Answer::refusal(kNoLoginPicturesOnly);
        }
        // What anyone may send is held on disk, written before the store is locked
        // (and gone again should the caps refuse it there).
        std::vector<std::shared_ptr<const SpooledFile>> spooled;
        if (noLogin)
            for (const auto& part : r.files) {
                spooled.push_back(store->spoolBytes(part.content));
                if (!spooled.back()) return Answer::error(503, "附件暫時無法保存，請稍後再試！");
            }
        std::string number = r.param("affixGroupNo");
        std::lock_guard lock(store->mutex);
        const std::time_t now = sandbox.clock().seconds();
        if (auto refused = refusal(r, noLogin, dating, now, bytes)) return *refused;
        // A profile's photos are pictures, whatever route adds to its group.
        const bool starts = store->startsGroup(number, noLogin);
        const Group* before = starts ? nullptr : store->reachable(number, callerOf(r, noLogin));
        if ((dating || (before && before->dating)) &&
            std::any_of(types.begin(), types.end(), [](const std::string& type) { return type.empty(); }))
            return Answer::refusal(kPicturesOnly);
        Group* group = nullptr;
        // A new group, or an emptied one filled again, counts once more.
        if (!noLogin && (starts || (before && before->files.empty())))
            if (auto full = sandbox.ledger().refusalPast(kAttachmentGroupsKind, store->groupsOf(r.userNo)))
                return Answer::refusal(*full);
        if (starts) {
            number = store->newGroupNumber();
            group = &store->groups[number];
            group->owner = noLogin ? noLoginOwnerOf(number) : r.userNo;
            group->made = now;
        } else {
            group = store->reachable(number, callerOf(r, noLogin));
            group->emptied = 0;
        }
        if (dating) group->dating = true;
        auto& files = group->files;
        const bool cover = r.param("isCoverImg") == "Y";
        if (cover && group->dating) std::erase_if(files, [](const StoredFile& f) { return f.cover; });
        else if (cover) for (auto& f : files) f.cover = false;
        for (std::size_t i = 0; i < r.files.size(); ++i) {
            const auto& part = r.files[i];
            StoredFile f;
            f.affixId = store->nextId++;
            f.itemNo = static_cast<long long>(files.size()) + 1;
            f.fileOldName = part.fileName;
            f.fileName = storedName(f.affixId, part.fileName);
            f.size = part.content.size();
            if (noLogin) f.spooled = std::move(spooled[i]);
            else f.content = part.content;
            f.pictureType = std::move(types[i]);
            f.cover = cover;
            files.push_back(std::move(f));
        }
        return Answer::json(Json{{"affixGroupNo", number}});
    };
    auto upload = [&sandbox, store, refusal, keep](bool noLogin, bool dating = false) {
        return [&sandbox, store, refusal, keep, noLogin, dating](const Request& r) {
            if (r.files.empty()) return Answer::refusal(kNoFileSent);
            if (!noLogin && r.files.size() > kFilesPerUpload)
                return Answer::refusal("一次最多上傳" + std::to_string(kFilesPerUpload) + "個附件！");
            std::size_t bytes = 0;
            for (const auto& part : r.files) {
                if (!isAcceptedKind(part.fileName)) return Answer::refusal("不支持的附件類型！");
                if (noLogin && part.content.size() > NoLoginBounds::kFileBytes) return Answer::refusal(kNoLoginPicturesOnly);
                bytes += part.content.size();
            }
            const std::size_t newGroups = r.param("affixGroupNo").empty() ? 1 : 0;
            std::time_t counted = 0;
            {
                std::lock_guard lock(store->mutex);
                const std::time_t now = counted = sandbox.clock().seconds();
                if (auto refused = refusal(r, noLogin, dating, now, bytes)) return *refused;
                // Counted before a picture is looked at, whatever the decoding finds: the
                // bytes, the pictures and the new group they would start.
                if (noLogin && !sandbox.peerSpending().take(r.peer, now,
                                                            {{NoLoginBounds::kBytesKind, NoLoginBounds::kBytes, bytes},
                                                             {NoLoginBounds::kFilesKind, NoLoginBounds::kFiles, r.files.size()},
                                                             {NoLoginBounds::kGroupsKind, NoLoginBounds::kGroups, newGroups}}))
                    return Answer::refusal(kNoLoginTooMuch);
            }
            Answer answer = keep(r, noLogin, dating, bytes);
            // A group the upload did not make costs nothing of the day's; its bytes and
            // pictures stay counted.
            if (noLogin && newGroups > 0 && answer.status != 200)
                sandbox.peerSpending().giveBack(r.peer, counted,
                                                {{NoLoginBounds::kGroupsKind, NoLoginBounds::kGroups, newGroups}});
            return answer;
        };
    };
    // One attachment by id, within the named group when one is named; the caller's only,
    // and none of a group that serves a filing. The refusal, or nothing once removed.
    // An employee's emptied groups past the few kept are let go, with the claims held: no
    // save names one between the look at the records and the letting go.
    auto forgetEmptied = [&sandbox, store](const std::string& owner, bool noLogin) {
        if (noLogin) return;
        sandbox.photoGroupBackers().withNamedGroups(owner, [&](const std::set<std::string>& named) {
            std::lock_guard lock(store->mutex);
            store->forgetEmptied(owner, named);
        });
    };
    auto removeOne = [store, forgetEmptied](const std::string& caller, const std::string& number,
                                            const std::string& id, bool noLogin) -> std::optional<Answer> {
        // The refusal, or whether the group is empty now.
        auto erase = [&]() -> std::variant<Answer, bool> {
            std::lock_guard lock(store->mutex);
            for (auto& [name, group] : store->groups) {
                if ((!number.empty() && name != number) || group.owner != caller) continue;
                for (auto f = group.files.begin(); f != group.files.end(); ++f)
                    if (std::to_string(f->affixId) == id) {
                        if (group.frozen) return Answer::refusal(kFrozen);
                        group.files.erase(f);
                        if (group.files.empty()) store->markEmptied(name);
                        return group.files.empty();
                    }
            }
            return Answer::refusal("附件不存在");
        };
        auto done = erase();
        if (auto* refused = std::get_if<Answer>(&done)) return *refused;
        if (std::get<bool>(done)) forgetEmptied(caller, noLogin);
        return std::nullopt;
    };
    auto deleteById = [removeOne](bool noLogin) {
        return [removeOne, noLogin](const Request& r) {
            if (auto refused = removeOne(callerOf(r, noLogin), r.param("affixGroupNo"), r.param("affixId"), noLogin))
                return *refused;
            return Answer::json(Json{{"success", true}});
        };
    };
    auto deleteByKeyword = [removeOne](const Request& r) {
        if (auto refused = removeOne(r.userNo, "", r.param("keyword"), false)) return *refused;
        return Answer::json(Json{{"success", true}});
    };
    // The whole group emptied: the panel keeps its number, and so may the record that
    // names it.
    auto deleteGroup = [store, forgetEmptied](const Request& r) {
        std::string number = r.param("affixGroupNo");
        {
            std::lock_guard lock(store->mutex);
            Group* group = store->reachable(number, r.userNo);
            if (!group) return Answer::refusal("附件不存在");
            if (group->frozen) return Answer::refusal(kFrozen);
            if (group->files.empty()) return Answer::json(Json{{"success", true}});
            group->files.clear();
            store->markEmptied(number);
        }
        forgetEmptied(r.userNo, false);
        return Answer::json(Json{{"success", true}});
    };

    for (const char* p : {"vlhb/hr/permissionImgUpload.action", "vlhb/hvAffix/uploadImgs.action"})
        sandbox.handle(p, Sandbox::Writes, upload(false));
    sandbox.handle("vlhb/hr/uploadImgs.action", Sandbox::Writes, upload(false, true));
    // The number change before login uploads, lists and deletes without a session, each
    // in a group that flow made, named by its number.
    sandbox.handle("vlhb/hr_nau/permissionImgUpload.action", Sandbox::Writes, upload(true), false);
    sandbox.handleRead("vlhb/hr_nau/queryAffix.action", false,
                       [](const Sandbox& server, const Request& r, const Store& files) { return listGroup(server, r, files, true); },
                       store);
    sandbox.handle("vlhb/hr_nau/deletePermissionImg.action", Sandbox::Writes, deleteById(true), false);
    for (const char* p : {"vlhb/hr/queryAffix.action", "vlhb/hvAffix/queryAffix.action", "vlhb/hr/queryImgs.action"})
        sandbox.handleRead(p, std::nullopt,
                           [](const Sandbox& server, const Request& r, const Store& files) {
                               return listGroup(server, r, files, false);
                           }, store);
    sandbox.handle("vlhb/hr/deletePermissionImg.action", Sandbox::Writes, deleteById(false));
    sandbox.handle("vlhb/hvAffix/deleteImg.action", Sandbox::Writes, deleteByKeyword);
    sandbox.handle("vlhb/hr/deleteImg.action", Sandbox::Writes, deleteByKeyword);
    for (const char* p : {"vlhb/hr/deletePermissionImgs.action", "vlhb/hvAffix/deleteImgs.action",
                          "vlhb/hr/deleteImgs.action"})
        sandbox.handle(p, Sandbox::Writes, deleteGroup);

    // Whose a group is, for the routes that keep a group number (not over HTTP).
    // A profile's group, marked by the profiles (not over HTTP).
    sandbox.addOperation(kDatingGroup, Sandbox::Writes, [store](const std::vector<std::string>& words) -> std::string {
        if (words.size() != 1) return "usage: " + std::string(kDatingGroup) + " GROUP";
        std::lock_guard lock(store->mutex);
        auto it = store->groups.find(words[0]);
        if (it == store->groups.end()) return "no such group";
        it->second.dating = true;
        return "dating group " + words[0];
    });
    // An employee's own group taken for her profile: its photos counted and the group
    // marked in one step under the store's lock, so that no upload lands between the two.
    // Empty once taken, else the refusal.
    sandbox.addOperation(kTakeDatingGroup, Sandbox::Writes, [store](const std::vector<std::string>& words) -> std::string {
        if (words.size() != 2 && (words.size() != 3 || words[2] != kPortraitIsCover))
            return "usage: " + std::string(kTakeDatingGroup) + " GROUP EMPLOYEE [" + kPortraitIsCover + "]";
        std::lock_guard lock(store->mutex);
        Group* group = words[0].empty() || words[1].empty() ? nullptr : store->reachable(words[0], words[1]);
        if (!group || (group->files.empty() && words.size() == 2)) return kNoDatingPhoto;
        std::size_t covers = 0, lives = 0;
        for (const StoredFile& f : group->files) {
            if (f.pictureType.empty()) return kPicturesOnly;
            ++(f.cover ? covers : lives);
        }
        if (covers > 1 || lives > kLifePhotos) return "照片數量不正確！";
        group->dating = true;
        return {};
    });
    sandbox.addOperation(kDecodedPicturesOperation, Sandbox::Reads, [store](const std::vector<std::string>&) {
        return std::to_string(store->decoded.load());
    });
    sandbox.addOperation(kPhotoGroupOwner, Sandbox::Reads, [store](const std::vector<std::string>& words) -> std::string {
        if (words.size() != 1) return "usage: " + std::string(kPhotoGroupOwner) + " GROUP";
        std::lock_guard lock(store->mutex);
        auto it = store->groups.find(words[0]);
        return it == store->groups.end() ? std::string() : it->second.owner;
    });

    // Whose a group is, asked by every claim of one.
    sandbox.photoGroupBackers().setOwnerCheck([weak = std::weak_ptr<Store>(store)](const std::string& owner,
                                                                                  const std::string& number) {
        auto held = weak.lock();
        if (!held) return false;
        std::lock_guard lock(held->mutex);
        auto it = held->groups.find(number);
        return it != held->groups.end() && !owner.empty() && it->second.owner == owner;
    });
    // A record's group frozen with it, or opened again, by the book that changes its state.
    sandbox.photoGroupBackers().setFreezer([weak = std::weak_ptr<Store>(store)](
                                               const std::string& owner, const std::string& number, bool frozen) {
        auto held = weak.lock();
        if (!held) return;
        std::lock_guard lock(held->mutex);
        if (Group* group = held->reachable(number, owner)) group->frozen = frozen;
    });
    // A record's group let go with the record, by the book that deletes it: an upload
    // naming it after that starts a group of its own.
    sandbox.photoGroupBackers().setReleaser([weak = std::weak_ptr<Store>(store)](const std::string& owner,
                                                                                const std::string& number) {
        auto held = weak.lock();
        if (!held) return;
        std::lock_guard lock(held->mutex);
        if (held->reachable(number, owner)) held->groups.erase(number);
    });
    // Its photos checked and the group frozen in one step: no delete lands between.
    sandbox.photoGroupBackers().setPhotoFreezer([weak = std::weak_ptr<Store>(store)](
                                                    const std::string& owner, const std::string& number, bool freeze) {
        auto held = weak.lock();
        if (!held) return false;
        std::lock_guard lock(held->mutex);
        Group* group = held->reachable(number, owner);
        if (!group || group->files.empty()) return false;
        if (freeze) group->frozen = true;
        return true;
    });

    NoLoginGroups noLoginGroups;
    noLoginGroups.file = [&sandbox, store](const std::string& number, std::size_t leastPictures) {
        std::lock_guard lock(store->mutex);
        // A group let go for its age is filed no more.
        const std::time_t now = sandbox.clock().seconds();
        store->forgetOld(now);
        Group* group = store->reachable(number, noLoginOwnerOf(number));
        if (number.empty() || !group || group->frozen) return false;
        const auto pictures = static_cast<std::size_t>(std::count_if(
            group->files.begin(), group->files.end(), [](const StoredFile& f) { return !f.pictureType.empty(); }));
        if (pictures < leastPictures) return false;
        group->frozen = true;
        group->filed = now;
        return true;
    };
    noLoginGroups.release = [store](const std::string& number) {
        std::lock_guard lock(store->mutex);
        if (!number.empty() && store->reachable(number, noLoginOwnerOf(number))) store->groups.erase(number);
    };
    return noLoginGroups;
}

}  // namespace hv::sandbox
