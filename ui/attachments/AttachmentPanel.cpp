/*
 * Shows a strip of attachments and keeps it in step with the server's list. A pick is appended to
 * `photoItem`, the items from `myPhotoPoint` on are uploaded, the answer gives the group number,
 * and a fresh list load then refills the strip as downloads finish. The name, id and record lists
 * run parallel to the listed items, with a cover, where there is one, ahead of them. Set up in the
 * order name, photos, notice, view type, because each position is worked out from the heights
 * before it.
 */
#include "ui/attachments/AttachmentPanel.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/AppDelegate.h"
#include "core/BusyOverlay.h"
#include "core/DownloadAddress.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/records/FileInfo.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/foundation/Record.h"
#include "platform/media/ImageEncoding.h"
#include "platform/net/HttpError.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace {

constexpr double kStripHeight = 62;
const char* const kUploadBusy = "附件上傳中。。。";

double screenWidth() { return hv::Screen::bounds().size.width; }

// Both numbers are passed even when `fmt` takes one, since printf ignores surplus arguments. `fmt`
// must use %lld for them, and text beyond 255 bytes is cut off.
std::string formatText(const char* fmt, long long a, long long b = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

std::string counterText(std::size_t count, std::int32_t max) {
    return std::to_string(count) + "/" + std::to_string(max);
}

// Parameters in order; the first one without a value ends the list.
hv::Json orderedParams(std::initializer_list<std::pair<const char*, std::optional<hv::Json>>> list) {
    hv::Json out = hv::Json::object();
    for (const auto& [name, value] : list) {
        // A list load whose group number is not yet known therefore sends an empty object, not a
        // null value.
        if (!value) break;
        out[name] = *value;
    }
    return out;
}

// "a/b.png" gives "b.png". A path without a slash comes back whole, and one ending in a slash
// gives an empty string.
std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder directly above the file: "x/g7/b.png" and "g7/b.png" both give "g7". "b.png" and
// "/b.png" have no such folder and give an empty string.
std::string secondToLastComponent(const std::string& path) {
    auto last = path.rfind('/');
    if (last == std::string::npos || last == 0) return "";
    auto before = path.rfind('/', last - 1);
    return path.substr(before == std::string::npos ? 0 : before + 1, last - (before == std::string::npos ? 0 : before + 1));
}

// The picture as an upload part sends it: JPEG at quality 0.2 (file name and type say PNG).
std::optional<std::string> uploadBytes(const hv::ImagePtr& image) {
    // `image` is dereferenced here, so the caller must have ruled out null, as `addPicture` does.
    if (auto jpeg = hv::jpegRepresentation(*image, 0.2)) return jpeg;
    return std::nullopt;
}

// A missing id becomes an empty string, so the id list still gets an entry for that item and its
// positions keep matching the other lists.
std::string idText(const std::optional<long long>& id) { return id ? std::to_string(*id) : std::string(); }

}  // namespace

AttachmentPanel::AttachmentPanel() = default;
AttachmentPanel::AttachmentPanel(hv::Rect frame) : hv::View(frame) {}

AttachmentPanel::~AttachmentPanel() { hv::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- configuration and layout ---------------------------------------------------

void AttachmentPanel::setMaxPhotoNum(std::int32_t n) {
    // The number is stored even without a strip, and `setPhotoItem` hands it to the strip it
    // builds. Each place takes 68 points plus 14 in all, so a maximum of 3 gives a content width
    // of 218.
    maxPhotoNum_ = n;
    if (!scrollV) return;
    scrollV->maxPhotoNum = n;
    scrollV->setContentSize(hv::Size{n * 68.0 + 14, scrollV->frame().size.height});
}

void AttachmentPanel::setMinPhotoNum(std::int32_t n) {
    minPhotoNum_ = n;
    if (scrollV) scrollV->minPhotoNum = n;
}

void AttachmentPanel::setName(const std::string& text) {
    // The label is only built here; `setPhotoViewType` puts it into the panel. `nameHeight_`
    // decides where the strip and the notice go, so a name set after them does not move them.
    if (nameLabel_) nameLabel_->removeFromSuperview();
    double w = screenWidth() - 16;
    auto font = hv::Font::systemFontOfSize(14);
    nameHeight_ = hv::TextMetrics::sizeOfText(text, font, w).height;
    nameLabel_ = std::make_shared<hv::Label>(hv::Rect(8, 8, w, nameHeight_));
    nameLabel_->setFont(font);
    nameLabel_->setNumberOfLines(0);
    nameLabel_->setText(text);
}

void AttachmentPanel::setPhotoItem(std::vector<PhotoItem> items) {
    // Builds a new strip each time and leaves adding it to `setPhotoViewType`. Only the maximum,
    // the minimum and the delegate are handed over, so `setIsEdit`, `setHiddenAddBtn` and
    // `setIsBigImg` must be called after this to reach the new strip.
    photoItem = std::move(items);
    if (scrollV) scrollV->removeFromSuperview();
    scrollHeight_ = kStripHeight;
    // The 16 is a margin of 8 above the name and 8 below it. A name 17 high puts the strip at 33;
    // without a name it starts at 8.
    double y = nameHeight_ > 0 ? nameHeight_ + 16 : 8;
    scrollV = std::make_shared<PhotoScrollView>(hv::Rect(8, y, screenWidth() - 16, kStripHeight));
    scrollV->maxPhotoNum = maxPhotoNum_;
    scrollV->minPhotoNum = minPhotoNum_;
    scrollV->Delegate = delegate_;
    scrollV->setImgList(photoItem);
}

void AttachmentPanel::setNotice(const std::string& text) {
    if (noticeLabel_) noticeLabel_->removeFromSuperview();
    // Uses `scrollHeight_`, so `setPhotoItem` comes first. With a strip of 62 the notice starts at
    // 78 without a name, and at 103 under a name 17 high.
    double y = nameHeight_ > 0 ? nameHeight_ + 16 + scrollHeight_ + 8 : scrollHeight_ + 8 + 8;
    // Leaves room for the counter: the notice then ends 62 points from the right edge and the
    // counter starts 60 from it. `setShowProgress` has to come before this call for the narrower
    // width to apply.
    double width = showProgress_ ? screenWidth() - 70 : screenWidth() - 16;
    auto font = hv::Font::systemFontOfSize(13);
    double measured = hv::TextMetrics::sizeOfText(text, font, width).height;
    noticeHeight_ += std::floor(measured / 20 + 1) * 20;
    noticeLabel_ = std::make_shared<hv::Label>(hv::Rect(8, y, width, noticeHeight_));
    noticeLabel_->setFont(font);
    noticeLabel_->setTextColor(hv::Color::lightGray());
    noticeLabel_->setNumberOfLines(0);
    noticeLabel_->setText(text);
    if (progress_) progress_->removeFromSuperview();
    progress_ = std::make_shared<hv::Label>(hv::Rect(screenWidth() - 60, y, 50, 20));
    progress_->setFont(font);
    progress_->setTextColor(hv::Color::lightGray());
    progress_->setTextAlignment(hv::TextAlignment::Right);
    updateCounter();
}

// Puts the parts built by the setters into the panel. Type 1 shows the strip, 2 adds the title, 3
// shows the strip with notice and counter, and any other value shows everything. Parts that were
// not built are skipped.
void AttachmentPanel::setPhotoViewType(int type) {
    auto addTitle = [this] {
        if (nameLabel_) {
            nameLabel_->removeFromSuperview();
            addSubview(nameLabel_);
            return;
        }
        // Without a name a standard title 21 high takes its place, and the strip moves down to 37,
        // which is 8 + 21 + 8. `nameHeight_` stays as it was, which is why the height calculation
        // has its own 37.
        nameLabel_ = std::make_shared<hv::Label>(hv::Rect(8, 8, screenWidth() - 16, 21));
        nameLabel_->setFont(hv::Font::systemFontOfSize(14));
        nameLabel_->setText("附件上傳:");
        addSubview(nameLabel_);
        if (scrollV) {
            auto f = scrollV->frame();
            scrollV->setFrame(hv::Rect(f.x(), 37, f.size.width, f.size.height));
        }
    };
    // Read before the switch, because `addTitle` creates the label and the answer would then be
    // true in every case.
    bool hadTitle = nameLabel_ != nullptr;
    auto addIf = [this](const std::shared_ptr<hv::View>& v) { if (v) addSubview(v); };
    switch (type) {
        case 1: addIf(scrollV); break;
        case 2: addTitle(); addIf(scrollV); break;
        case 3: addIf(scrollV); addIf(noticeLabel_); addIf(progress_); break;
        default:
            addTitle();
            addIf(scrollV);
            if (!hadTitle && noticeLabel_) {
                // The notice was placed as if there were no title, at 78 for a strip of 62. The
                // standard title pushes it to 62 + 37 + 8 = 107.
                auto f = noticeLabel_->frame();
                noticeLabel_->setFrame(hv::Rect(f.x(), scrollHeight_ + 37 + 8, f.size.width, f.size.height));
            }
            addIf(noticeLabel_);
            addIf(progress_);
            break;
    }
    if (progress_) progress_->setHidden(!showProgress_);
}

// Adds the strip, the title area, the notice and two gaps of 8. With a strip of 62, no name and a
// notice of 20 that is 62 + 37 + 8 + 20 + 8 = 135. It reads the stored heights, so it is
// meaningful only after the setters have run.
double AttachmentPanel::photoBigViewHeight() const {
    return scrollHeight_ + (nameHeight_ > 0 ? nameHeight_ + 16 : 37) + 8 + noticeHeight_ + 8;
}

void AttachmentPanel::setShowProgress(bool show) {
    showProgress_ = show;
    if (!progress_) return;
    progress_->setHidden(!show);
    if (show) updateCounter();
}

// Counts all items in `photoItem`, including those not uploaded yet, so 2 pictures with a maximum
// of 9 read "2/9".
void AttachmentPanel::updateCounter() {
    if (progress_) progress_->setText(counterText(photoItem.size(), maxPhotoNum_));
}

void AttachmentPanel::setDelegate(const std::shared_ptr<hv::ViewController>& host) {
    // The host is held weakly, so the panel does not keep it alive and each use has to lock it
    // first.
    delegate_ = host;
    if (scrollV) scrollV->Delegate = host;
}

void AttachmentPanel::setIsEdit(bool edit) {
    // The value is kept because list loads rebuild the strip later and pass `isEdit_` on as its
    // tap setting.
    isEdit_ = edit;
    if (scrollV) scrollV->setCanTap(edit);
}

void AttachmentPanel::setHiddenAddBtn(bool hidden) {
    hiddenAddBtn_ = hidden;
    if (scrollV) scrollV->setHiddenAddBtn(hidden);
}

void AttachmentPanel::setIsBigImg(bool big) {
    isBigImg_ = big;
    if (scrollV) scrollV->isBigImg = big;
}

void AttachmentPanel::nameFontWithFont(int size) {
    if (nameLabel_) nameLabel_->setFont(hv::Font::systemFontOfSize(size));
}

bool AttachmentPanel::isEnough() {
    // Compares the uploaded count, not `photoItem.size()`, so a picture still being sent doesn't
    // count towards the minimum. Falling short also shows the message, so this is more than a
    // plain query.
    if (myPhotoPoint >= minPhotoNum_) return true;
    MixUtil::showError(formatText("最少上傳%lld張照片", minPhotoNum_));
    return false;
}

void AttachmentPanel::afterDismiss() {
    if (scrollV) scrollV->shakeStop();
}

// The strip is filled from `photoItem`, so callers change that list first and rebuild afterwards.
// Without a strip this does nothing.
void AttachmentPanel::rebuildStrip(bool canTap) {
    if (!scrollV) return;
    scrollV->setImgList(photoItem);
    scrollV->setCanTap(canTap);
}

void AttachmentPanel::postNotification(const char* name) {
    // The panel itself travels as the sender, which requires it to be owned by a shared_ptr;
    // `shared_from_this` throws otherwise.
    hv::NotificationCenter::defaultCenter().post(name, std::static_pointer_cast<AttachmentPanel>(shared_from_this()));
}

void AttachmentPanel::failed(const hv::HttpError& error) {
    auto host = delegate_.lock();
    ErrorMessage::showError(error, true, host.get());
}

// ---- uploads ------------------------------------------------------------------------

void AttachmentPanel::upload() {
    // Sends only what the server does not have yet. With `myPhotoPoint` 2 and four items, the
    // parts are "2.png" and "3.png". A known group number goes along; before the first upload
    // there is none, and the answer supplies it.
    std::vector<hv::MultipartPart> parts;
    if (uploadPicRequestRUL.empty() && isNoAround) parts.push_back({"keyword", "comment", {}, {}, {}});
    if (affixGroupNo) parts.push_back({"affixGroupNo", *affixGroupNo, {}, {}, {}});
    // The clamp to 0 matters because a negative count cast to size_t would become huge and the
    // loop would send nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(myPhotoPoint, 0)); i < photoItem.size(); ++i)
        if (!addPicture(parts, photoItem[i].image, std::to_string(i) + ".png")) return uploadFailed(false);
    auto relist = hv::guarded(this, [this] { queryAffix(); });
    // A configured upload address wins over both built-in paths, and the flag passed with it makes
    // `sendUpload` use it as a whole address.
    if (!uploadPicRequestRUL.empty()) sendUpload(uploadPicRequestRUL, true, std::move(parts), false, relist);
    else sendUpload(isNoAround ? "hvAffix/uploadImgs.action" : "hr/permissionImgUpload.action", false,
                    std::move(parts), false, relist);
}

void AttachmentPanel::uploadFiles() {
    // Takes pictures and other files in one request. Pictures are re-encoded as in `upload`, while
    // a file's part carries its path instead of its bytes. The address does not depend on
    // `isNoAround`, and the list is reloaded as files.
    std::vector<hv::MultipartPart> parts;
    if (affixGroupNo) parts.push_back({"affixGroupNo", *affixGroupNo, {}, {}, {}});
    for (std::size_t i = static_cast<std::size_t>(std::max(myPhotoPoint, 0)); i < photoItem.size(); ++i) {
        auto& f = photoItem[i].file;
        if (photoItem[i].isImage()) {
            if (!addPicture(parts, photoItem[i].image, std::to_string(i) + ".png")) return uploadFailed(false);
        } else {
            parts.push_back({"files", {}, f["fileName"], f["mimeType"], std::filesystem::path(f["fileUrl"])});
        }
    }
    sendUpload("hr/permissionImgUpload.action", false, std::move(parts), false,
               hv::guarded(this, [this] { queryAffixForFiles(); }));
}

void AttachmentPanel::uploadWithIsCoverImg(const std::string& isCoverImg, const std::string& keyword) {
    // Serves both kinds of picture on a separate panel. "Y" sends just the pending cover, any
    // other value sends the strip's new photos, and both reload through `queryAffixOfSperate`.
    std::vector<hv::MultipartPart> parts{{"keyword", keyword, {}, {}, {}}, {"isCoverImg", isCoverImg, {}, {}, {}}};
    if (affixGroupNo) parts.push_back({"affixGroupNo", *affixGroupNo, {}, {}, {}});
    if (isCoverImg == "Y") {
        // The null check is needed here because `addPicture` accepts a null image as nothing to
        // add, which would send a cover upload without a picture.
        if (!pendingCover_ || !addPicture(parts, pendingCover_, "coverImg.png")) return uploadFailed(true);
    } else {
        for (std::size_t i = static_cast<std::size_t>(std::max(myPhotoPoint, 0)); i < photoItem.size(); ++i)
            if (!addPicture(parts, photoItem[i].image, std::to_string(i) + ".png")) return uploadFailed(false);
    }
    sendUpload("hr/uploadImgs.action", false, std::move(parts), true,
               hv::guarded(this, [this] { queryAffixOfSperate(); }));
}

// A picture that cannot be re-encoded (damaged, or larger than a phone decodes) fails
// the whole upload, as a refused one does: nothing is sent without it.
bool AttachmentPanel::addPicture(std::vector<hv::MultipartPart>& parts, const hv::ImagePtr& image,
                                 const std::string& name) {
    // An item without a picture, such as a file, is passed over and does not fail the upload.
    if (!image) return true;
    auto bytes = uploadBytes(image);
    if (!bytes) return false;
    parts.push_back({"files", std::move(*bytes), name, "image/png", {}});
    return true;
}

void AttachmentPanel::uploadFailed(bool isCover) {
    MixUtil::showError("上傳附件失敗!");
    if (isCover && isBigImg_) {
        // The cover shown before the pick stays the cover.
        pendingCover_ = nullptr;
        // Falls back in steps: the earlier cover picture, then the placeholder if a cover is
        // listed but its picture isn't loaded, then the prompt to add one.
        if (bigImgView) bigImgView->setImage(bigImage ? bigImage : hv::Image::named(coverInfo_ ? "placeholder" : "link_addHeaderImgTip"));
    } else {
        // Drops the items that were never uploaded. With four items and `myPhotoPoint` 2, the
        // first two stay, and the next pick starts again from there.
        if (static_cast<std::size_t>(std::max(myPhotoPoint, 0)) < photoItem.size())
            photoItem.resize(static_cast<std::size_t>(std::max(myPhotoPoint, 0)));
        rebuildStrip(true);
    }
}

void AttachmentPanel::sendUpload(const std::string& path, bool fullAddress, std::vector<hv::MultipartPart> parts,
                                 bool isCover, std::function<void()> relist) {
    // Held by both sides: the overlay goes with the answer, or when the panel has gone.
    auto overlay = BusyOverlay::make(kUploadBusy);
    // Both the answer and the failure handler capture `busy`, and each ends it before doing
    // anything else.
    auto busy = overlay->begin();
    std::weak_ptr<BusyOverlay> weakOverlay = overlay;
    auto request = ServerRequest::post(path).plain().multipart(std::move(parts));
    request.header("Content-Type", "multipart/form-data;");
    // The fixed-address upload serves the number change before login: it sends no token.
    if (fullAddress)
        request.url(path);
    else
        request.header("token", ServerRequest::storedToken());
    // The progress callback holds the overlay weakly, so it doesn't prolong its life. A total of 0
    // is skipped to avoid dividing by it; 512 of 2048 bytes shows "25%".
    request.uploadProgress([weakOverlay](std::int64_t sent, std::int64_t total) {
        if (auto o = weakOverlay.lock(); o && total > 0) o->setDetail(std::to_string(sent * 100 / total) + "%");
    });
    request
        .send(this,
              [this, busy, isCover, relist](const hv::Json& json) {
                  busy->end();
                  // Must be stored before `relist` runs, because the list request sends this
                  // number. An answer without one leaves the current number in place.
                  if (json.is_object() && json.contains("affixGroupNo") && !json["affixGroupNo"].is_null())
                      affixGroupNo = hv::jsonAsText(json["affixGroupNo"]);
                  // Everything in `photoItem` now counts as uploaded. A cover sent from a
                  // big-picture panel is left out, since it lives in `pendingCover_` and adds
                  // nothing to `photoItem`.
                  if (!isCover || !isBigImg_) myPhotoPoint = static_cast<std::int32_t>(photoItem.size());
                  if (isCover && pendingCover_) {
                      // The pending picture becomes the shown cover and the pending slot is
                      // emptied in one step, so a later failure can't mistake it for an unsent
                      // one.
                      bigImage = std::exchange(pendingCover_, nullptr);
                      if (bigImgView) bigImgView->setImage(bigImage);
                  }
                  relist();
                  MixUtil::showSuccess("上傳附件成功！");
              })
        .orElse([this, busy, isCover](const hv::HttpError& error) {
            busy->end();
            uploadFailed(isCover);
            failed(error);
        });
}

// ---- list loads ---------------------------------------------------------------------

void AttachmentPanel::queryAffix() {
    // Separate panels load nothing here; their cover and photos come through
    // `queryAffixOfSperate`.
    if (isContribut) queryAffixForFiles();
    else if (!isSeparate) queryAffixForImg();
}

void AttachmentPanel::queryAffixForImg() { loadList(false); }
void AttachmentPanel::queryAffixForFiles() { loadList(true); }

// Downloads finish in any order; the listed items keep the server's order, ahead of
// pictures picked meanwhile.
void AttachmentPanel::place(PhotoItem item, const std::string& name, const std::string& id, const std::string& itemNo,
                         std::size_t listIndex) {
    // `listSlots_` holds, in ascending order, the list positions already placed. If 0 and 3 are
    // there and 2 arrives, it goes in at 1, giving 0, 2, 3. The same offset is then used in the
    // other lists, which keeps them parallel.
    const auto slot = std::upper_bound(listSlots_.begin(), listSlots_.end(), listIndex);
    const auto at = static_cast<std::size_t>(slot - listSlots_.begin());
    listSlots_.insert(slot, listIndex);
    auto insertAt = [at](auto& items, auto value) {
        // The offset is capped at the list's size, so an insert into a shorter list appends
        // instead of running past its end.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), std::move(value));
    };
    insertAt(photoItem, std::move(item));
    insertAt(imgNameArray_, name);
    insertAt(affixIdArray, id);
    if (!isNoAround) insertAt(itemNoArray, itemNo);
}

std::string AttachmentPanel::addressFor(const std::string& relative) const {
    auto& app = AppDelegate::shared();
    // Always the configured server's download folder, never a fixed address; a listed
    // full address is the file's as it stands.
    return DownloadAddress::on(isNoAround ? app.baseImgUrlStr : app.baseUrlStr, relative);
}

// Loads pictures or files with one routine. Only a picture load can go to the configured list
// address; a file load keeps the built-in path.
void AttachmentPanel::loadList(bool files) {
    bool fixed = !uploadPicRequestRUL.empty() && !files;
    std::string path =
        files ? "hr/queryAffix.action" : (isNoAround ? "hvAffix/queryAffix.action" : "hr/queryAffix.action");
    auto request = ServerRequest::post(path).withToken(true).params(
        orderedParams({{"affixGroupNo", affixGroupNo ? std::optional<hv::Json>(*affixGroupNo) : std::nullopt}}));
    if (fixed) request.url(queryAffixRequestRul);
    request
        .send(this,
              [this, files](const hv::Json& json) {
                  std::vector<FileInfo> records;
                  if (json.is_object() && json.contains("fileInfoList") && json["fileInfoList"].is_array())
                      for (const auto& r : json["fileInfoList"]) records.push_back(hv::recordFromJson<FileInfo>(r));
                  // These lists are matched by position, so they are emptied together before the
                  // first item is placed.
                  affixIdArray.clear();
                  itemNoArray.clear();
                  imgNameArray_.clear();
                  photoItem.clear();
                  listSlots_.clear();
                  // Downloads from an earlier list may still finish later. Each one carries the
                  // number it started with and is dropped when that no longer matches.
                  std::uint64_t generation = ++listGeneration_;
                  std::size_t listed = records.size();
                  auto& app = AppDelegate::shared();
                  for (std::size_t listIndex = 0; listIndex < records.size(); ++listIndex) {
                      const auto& r = records[listIndex];
                      std::string relative, name, id, itemNo = idText(r.itemNo);
                      // The two record shapes differ in where path and id come from. With
                      // `isNoAround`, "x/g7/b.png" is named "g7/b.png" and has a picture id;
                      // otherwise the name is folder plus file name and the id is the
                      // attachment's.
                      if (isNoAround) {
                          std::string file = lastComponent(r.imgUrl);
                          relative = r.imgUrl;
                          // A full address names the photo wherever it is opened.
                          name = DownloadAddress::isFull(r.imgUrl)
                                     ? r.imgUrl
                                     : MixUtil::appendPathComponent(secondToLastComponent(r.imgUrl), file);
                          id = r.imgInfoId;
                      } else {
                          relative = MixUtil::appendPathComponent(r.filePath, r.fileName);
                          name = relative;
                          id = idText(r.affixId);
                      }
                      std::string cacheKey = isNoAround ? lastComponent(r.imgUrl) : relative;
                      auto local = MixUtil::cachePathFor(app.cacheDirectory, cacheKey);
                      std::string address = addressFor(relative);
                      // In a picture list every record counts as a picture. A file list decides by
                      // the path.
                      bool image = !files || MixUtil::isImg(relative);
                      std::string oldName = r.fileOldName;
                      // Places the local copy (or the placeholder after a failed fetch).
                      auto placeFrom = hv::guarded(
                          this, [this, generation, listed, files, image, name, id, itemNo, oldName, relative,
                                 listIndex](const std::optional<std::string>& file, bool fetched, bool failed) {
                              if (listGeneration_ != generation) return;  // a newer list took over
                              PhotoItem item;
                              if (failed) {
                                  if (!files || !isNoAround) HV_LOG("文件下載失敗！");
                                  // A failed fetch still places an item, so its id and name stay
                                  // in step with the strip and the count can reach `listed`.
                                  item.image = hv::Image::named("placeholder");
                              } else if (image) {
                                  item.image = file ? hv::Image::fromFile(*file) : nullptr;
                                  if (!item.image) return;
                              } else {
                                  item.file = {{"fileName", oldName},
                                               {"filePath", file.value_or("")},
                                               {"fileNewName", relative}};
                              }
                              place(std::move(item), name, id, itemNo, listIndex);
                              // Pictures wait until `photoItem` has as many entries as were
                              // listed, so three pictures cause one rebuild, at the third. In a
                              // file list an entry already in the cache rebuilds at once. The
                              // uploaded count is set in the same step.
                              if (photoItem.size() == listed || (files && !fetched)) {
                                  rebuildStrip(isEdit_);
                                  myPhotoPoint = static_cast<std::int32_t>(photoItem.size());
                              }
                              // Goes out for each item placed, not once per list, so observers
                              // must cope with several in a row.
                              postNotification("uploadAffix");
                          });
                      if (!local) {
                          HV_LOG("拒絕緩存路徑：" + cacheKey);
                          placeFrom(std::nullopt, true, true);
                          continue;
                      }
                      if (MixUtil::isNeedDownLoad(*local)) {
                          if (!NetworkCheck::isOnline()) continue;
                          std::string target = *local;
                          MixUtil::downLoadFile(
                              address, target, [placeFrom, target] { placeFrom(target, true, false); },
                              [placeFrom] { placeFrom(std::nullopt, true, true); });
                      } else {
                          placeFrom(*local, false, false);
                      }
                  }
              })
        .orElse([this](const hv::HttpError& error) {
            // The lists are cleared only when an answer arrives, so after a failed load the strip
            // still shows what `photoItem` held.
            rebuildStrip(true);
            failed(error);
        });
}

void AttachmentPanel::queryAffixOfSperate() {
    // Loads the cover and the life photos from one list. The cover goes to `bigImgView` and leads
    // the name, record and id lists; the others fill the strip. `photoItem` holds no cover, so its
    // positions are one behind those lists whenever a cover is listed.
    auto request = ServerRequest::post("hr/queryImgs.action")
                       .withToken(true)
                       .params(orderedParams(
                           {{"affixGroupNo", affixGroupNo ? std::optional<hv::Json>(*affixGroupNo) : std::nullopt}}));
    request
        .send(this,
              [this](const hv::Json& json) {
                  imgNameArray_.clear();
                  imgInfoArray_.clear();
                  affixIdArray.clear();
                  photoItem.clear();
                  listSlots_.clear();
                  coverInfo_.reset();
                  std::uint64_t generation = ++listGeneration_;
                  std::vector<ImgInfo> records;
                  if (json.is_object() && json.contains("fileInfoList") && json["fileInfoList"].is_array())
                      for (const auto& r : json["fileInfoList"]) records.push_back(hv::recordFromJson<ImgInfo>(r));
                  // The cover is the cover as listed, before and whatever its download
                  // gives, so the life photos' positions never shift onto its id.
                  for (std::size_t pos = 0; pos < records.size(); ++pos)
                      if (records[pos].isCoverImg == "Y" && !coverInfo_) {
                          // The first record marked "Y" becomes the cover. Any further ones join
                          // neither the cover nor the life photos.
                          coverInfo_ = records[pos];
                          bigPosition = pos;
                          imgNameArray_.push_back(records[pos].imgUrl);
                          imgInfoArray_.push_back(records[pos]);
                          affixIdArray.push_back(idText(records[pos].imgInfoId));
                      }
                  if (coverInfo_) {
                      // The placeholder stands in until the picture arrives, and stays if the load
                      // gives none.
                      if (bigImgView) bigImgView->setImage(hv::Image::named("placeholder"));
                      hv::ImageLoader::shared().loadImage(
                          coverInfo_->fullImgUrl(), hv::guarded(this, [this, generation](hv::ImagePtr image) {
                              if (listGeneration_ != generation) return;
                              bigImage = image;
                              if (bigImgView) bigImgView->setImage(image ? image : hv::Image::named("placeholder"));
                              postNotification("uploadAffix");
                          }));
                  }
                  std::vector<ImgInfo> lives;
                  for (const ImgInfo& r : records)
                      if (r.isCoverImg != "Y") lives.push_back(r);
                  // With no life photos no placement callback will run, so the rebuild, the count
                  // and the notification have to happen here.
                  if (lives.empty()) {
                      rebuildStrip(isEdit_);
                      myPhotoPoint = 0;
                      updateCounter();
                      postNotification("uploadAffix");
                  }
                  auto& app = AppDelegate::shared();
                  for (std::size_t lifeIndex = 0; lifeIndex < lives.size(); ++lifeIndex) {
                      const ImgInfo r = lives[lifeIndex];
                      std::string id = idText(r.imgInfoId);
                      // The strip uses the small picture, cached under its file name. The browser
                      // later opens the full one from the same record.
                      auto local = MixUtil::cachePathFor(app.cacheDirectory, lastComponent(r.smallImgUrl));
                      auto placeFrom = hv::guarded(
                          this, [this, generation, r, id, lifeIndex](const std::optional<std::string>& file) {
                              if (listGeneration_ != generation) return;
                              PhotoItem item;
                              item.image = file ? hv::Image::fromFile(*file) : nullptr;
                              // An unreadable copy turns into the placeholder as well as a missing
                              // one, so the photo keeps its place and its id.
                              if (!item.image) item.image = hv::Image::named("placeholder");
                              placeLifePhoto(std::move(item), r, id, lifeIndex);
                              // Rebuilt after each photo, unlike `loadList`, so the photos appear
                              // one by one as they arrive.
                              rebuildStrip(isEdit_);
                              myPhotoPoint = static_cast<std::int32_t>(photoItem.size());
                              updateCounter();
                              postNotification("uploadAffix");
                          });
                      if (!local) {
                          placeFrom(std::nullopt);
                      } else if (MixUtil::isNeedDownLoad(*local)) {
                          if (!NetworkCheck::isOnline()) continue;
                          std::string target = *local;
                          MixUtil::downLoadFile(
                              r.fullSmallImgUrl(), target, [placeFrom, target] { placeFrom(target); },
                              [placeFrom] { placeFrom(std::nullopt); });
                      } else {
                          placeFrom(*local);
                      }
                  }
              })
        .orElse([this](const hv::HttpError& error) {
            // The cover view showed whatever was last put there, so a failed load sets it back to
            // the stored picture. Other panels rebuild their strip.
            if (isBigImg_) {
                if (bigImgView) bigImgView->setImage(bigImage);
            } else {
                rebuildStrip(true);
            }
            failed(error);
        });
}

// Life photos keep the list's order whatever order their downloads finish in; the
// name, record and id lists hold the cover ahead of them.
void AttachmentPanel::placeLifePhoto(PhotoItem item, const ImgInfo& info, const std::string& id,
                                     std::size_t listIndex) {
    const auto slot = std::upper_bound(listSlots_.begin(), listSlots_.end(), listIndex);
    const auto at = static_cast<std::size_t>(slot - listSlots_.begin());
    listSlots_.insert(slot, listIndex);
    // List positions count life photos only. With a cover listed and photos 0 and 1 placed, photo
    // 2 goes to 2 in `photoItem` and to 3 in the other lists.
    const std::size_t lead = coverInfo_ ? 1 : 0;
    auto insertAt = [](auto& items, std::size_t position, auto value) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(position, items.size())), std::move(value));
    };
    insertAt(photoItem, at, std::move(item));
    insertAt(imgNameArray_, at + lead, info.imgUrl);
    insertAt(imgInfoArray_, at + lead, info);
    insertAt(affixIdArray, at + lead, id);
}

// ---- deletes ------------------------------------------------------------------------

void AttachmentPanel::removeFile(std::size_t index, bool coverFlag) {
    const bool coverFirst = isSeparate && coverInfo_.has_value();
    // A cover that is not listed has nothing on the server to delete.
    if (isSeparate && coverFlag && !coverFirst) return;
    // Turns a strip position into one in the id list. Behind a listed cover, photo 0 has its id at
    // 1, while the cover itself is at 0.
    std::size_t j = index + (coverFirst && !coverFlag ? 1 : 0);
    // An item without a listed id has nothing to delete on the server, so no request is sent.
    if (j >= affixIdArray.size()) return;
    std::string id = affixIdArray[j];
    std::optional<ServerRequest> request;
    if (isNoAround && isSeparate) {
        request = ServerRequest::post("hr/deleteImg.action").params({{"keyword", id}});
    } else if (isNoAround) {
        request = ServerRequest::post("hvAffix/deleteImg.action").params({{"keyword", id}});
    } else {
        std::string name = std::to_string(index) + ".png";
        long long numericId = 0;
        try {
            // An id that is empty or not a number makes `stoll` throw; it is caught and the value
            // stays 0.
            numericId = std::stoll(id);
        } catch (...) {
        }
        request = ServerRequest::post("hr/deletePermissionImg.action")
                      .params(orderedParams(
                          {{"affixGroupNo", affixGroupNo ? std::optional<hv::Json>(*affixGroupNo) : std::nullopt},
                           {"deletefileName", name},
                           {"deletefileOldName", name},
                           {"affixId", numericId}}));
        if (!uploadPicRequestRUL.empty()) request->url(delectRequestUrl);
    }
    request->withToken(true);
    request
        ->send(this,
               [this, j, coverFlag](const hv::Json&) {
                   // The position was worked out before the request went out and a reload may have
                   // shortened the lists since, so each erase checks its bounds again. `photoItem`
                   // is not touched here: `clickedButtonAtIndex` has already removed the entry.
                   if (j < affixIdArray.size()) affixIdArray.erase(affixIdArray.begin() + j);
                   if (coverFlag && (bigImage || coverInfo_)) {
                       bigImage = nullptr;
                       coverInfo_.reset();
                       if (bigImgView) bigImgView->setImage(hv::Image::named("link_addHeaderImgTip"));
                       bigPosition = 0;
                       if (!imgNameArray_.empty()) imgNameArray_.erase(imgNameArray_.begin());
                       if (!imgInfoArray_.empty()) imgInfoArray_.erase(imgInfoArray_.begin());
                   } else {
                       rebuildStrip(true);
                       if (scrollV) scrollV->shakeAll();
                       if (j < imgNameArray_.size()) imgNameArray_.erase(imgNameArray_.begin() + j);
                       if (j < imgInfoArray_.size()) imgInfoArray_.erase(imgInfoArray_.begin() + j);
                       // Has entries only when `isNoAround` is false, so the check also covers
                       // panels where this list stays empty.
                       if (j < itemNoArray.size()) itemNoArray.erase(itemNoArray.begin() + j);
                   }
                   postNotification("deleteAffix");
               })
        .orElse([this](const hv::HttpError& error) {
            if (scrollV) scrollV->shakeAll();
            failed(error);
        });
}

void AttachmentPanel::removeAllFile() {
    // Picks the path by the same two flags as a single delete. Unlike there, the items stay in the
    // strip until the server confirms, so a failure leaves them as they were.
    std::string path = isNoAround && isSeparate ? "hr/deleteImgs.action"
                       : isNoAround             ? "hvAffix/deleteImgs.action"
                                                : "hr/deletePermissionImgs.action";
    auto request = ServerRequest::post(path).withToken(true).params(
        orderedParams({{"affixGroupNo", affixGroupNo ? std::optional<hv::Json>(*affixGroupNo) : std::nullopt}}));
    request.send(this, [this](const hv::Json&) {
            myPhotoPoint = 0;
            photoItem.clear();
            rebuildStrip(true);
        })
        .orElse([this](const hv::HttpError& error) { failed(error); });
}

// ---- the employee's actions ------------------------------------------------------------

bool AttachmentPanel::refusePick(std::size_t adding) {
    // Empties the strip before the limit is checked. A refusal refills it below; after an accepted
    // pick it stays empty until a later `rebuildStrip`.
    if (scrollV)
        while (!scrollV->subviews().empty()) scrollV->subviews().back()->removeFromSuperview();
    // True means refused. With a maximum of 9 and 7 items, adding 2 passes and adding 3 is
    // refused. Both sides are signed, so a negative maximum can't turn into a huge unsigned one.
    if (static_cast<std::int64_t>(maxPhotoNum_) >= static_cast<std::int64_t>(photoItem.size() + adding)) return false;
    MixUtil::showError(formatText("最多可上傳%lld個附件!已上傳%lld個附件.", maxPhotoNum_,
                                  static_cast<long long>(photoItem.size())));
    // Nothing was taken: the strip shows what it held before the pick.
    rebuildStrip(isEdit_);
    return true;
}

void AttachmentPanel::assetPickerController(hv::AssetsPickerController& picker, const std::vector<hv::Asset>& assets) {
    // Checked before the dismissal, so a refused pick leaves the picker open for another choice.
    if (refusePick(assets.size())) return;
    picker.dismissViewControllerAnimated(true);
    if (isBigImg_) {
        // A cover takes the first picture only. An empty pick passes null on, and the upload step
        // then reports a failure and restores the earlier cover.
        takeCover(assets.empty() ? nullptr : assets.front().fullResolutionImage());
        return;
    }
    for (const auto& asset : assets)
        if (auto image = asset.fullResolutionImage()) photoItem.push_back({image, {}});
    if (isSeparate) uploadWithIsCoverImg("N", "dating");
    else upload();
}

void AttachmentPanel::imagePickerController(hv::ImagePickerController& picker, const hv::ImagePickerMediaInfo& info) {
    // Other media are ignored, and the picker is left open.
    if (info.mediaType != "public.image") return;
    hv::ImagePtr picture = info.originalImage;
    picker.dismissViewControllerAnimated(true);
    if (isSeparate && isBigImg_) {
        takeCover(picture);
    } else if (isSeparate) {
        photoItem.push_back({picture, {}});
        rebuildStrip(isEdit_);
        uploadWithIsCoverImg("N", "dating");
    } else {
        photoItem.push_back({picture, {}});
        // Rebuilt before the upload starts, so the new picture is visible while it is sent. If the
        // upload fails, `uploadFailed` takes it out again.
        rebuildStrip(isEdit_);
        upload();
    }
}

// The server's group keeps one cover: an upload marked as the cover replaces the old
// one there, so the old one is neither deleted first nor lost when the upload fails.
void AttachmentPanel::takeCover(hv::ImagePtr picture) {
    pendingCover_ = std::move(picture);
    // The new picture is shown at once as a preview, while `bigImage` keeps the old one until the
    // server accepts.
    if (bigImgView && pendingCover_) bigImgView->setImage(pendingCover_);
    uploadWithIsCoverImg("Y", "dating");
}

void AttachmentPanel::assetFilesPickerController(FilesTableViewController& picker, const std::vector<PickedFile>& files) {
    if (refusePick(files.size())) return;
    for (const auto& f : files) photoItem.push_back({nullptr, f});
    if (auto nav = picker.navigationController()) nav->popViewControllerAnimated(true);
    // An empty pick adds nothing beyond the uploaded count, so no request is sent and the strip,
    // emptied by `refusePick`, is filled again.
    if (static_cast<std::int64_t>(photoItem.size()) > myPhotoPoint) uploadFiles();
    else rebuildStrip(true);
}

void AttachmentPanel::assetIDCardPickerController(hv::ViewController& capture, const hv::ImagePtr& image) {
    // A capture brings one picture, so it is checked as one more item and then follows the same
    // path as other pictures.
    if (refusePick(1)) return;
    capture.dismissViewControllerAnimated(true);
    photoItem.push_back({image, {}});
    if (static_cast<std::int64_t>(photoItem.size()) > myPhotoPoint) upload();
    else rebuildStrip(true);
}

void AttachmentPanel::imgViewItemDidSelectDeleteButtonAtIndex(ThumbnailView& item, int index) {
    // A cover is deleted right away. Strip items ask first and finish in `clickedButtonAtIndex`.
    if (isBigImg_) {
        removeFile(0, true);
        return;
    }
    if (scrollV) scrollV->shakeAll();
    // The alert answers later, so the thumbnail and its position are remembered until then.
    pendingItem_ = std::static_pointer_cast<ThumbnailView>(item.shared_from_this());
    pendingIndex_ = static_cast<std::size_t>(std::max(index, 0));
    alert_ = std::make_shared<hv::AlertView>("是否刪除此附件？", "",
                                             std::static_pointer_cast<AttachmentPanel>(shared_from_this()), "確定",
                                             std::vector<std::string>{"取消"});
    alert_->show();
}

void AttachmentPanel::clickedButtonAtIndex(hv::AlertView&, int buttonIndex) {
    if (buttonIndex == 1) return;  // "取消"
    std::size_t position = pendingIndex_;
    // The list may have been reloaded while the question was open, so the remembered position is
    // checked again.
    if (position >= photoItem.size()) return;
    photoItem.erase(photoItem.begin() + static_cast<std::ptrdiff_t>(position));
    if (auto item = pendingItem_.lock()) item->removeFromSuperview();
    // Positions below `myPhotoPoint` are on the server and need a delete request; later ones exist
    // only here. Deleting position 1 of three uploaded items sends the request and lowers the
    // count to 2.
    if (static_cast<std::int64_t>(position) < myPhotoPoint) {
        removeFile(position, false);
        myPhotoPoint = static_cast<std::int32_t>(photoItem.size());
        updateCounter();
    }
    rebuildStrip(true);
}

void AttachmentPanel::imgViewItemLargeImgAtIndex(ThumbnailView&, int index) { openBrowserAt(index); }

void AttachmentPanel::openBrowserAt(int index) {
    auto host = delegate_.lock();
    // A host that is gone or doesn't implement the delegate interface gives null, and then nothing
    // is opened.
    auto receiver = std::dynamic_pointer_cast<AttachmentPanelDelegate>(host);
    if (isContribut) {
        if (receiver && index >= 0 && static_cast<std::size_t>(index) < imgNameArray_.size())
            receiver->pushToFileView(imgNameArray_[static_cast<std::size_t>(index)]);
        return;
    }
    // Filled before the browser is made, because the panel is its source and answers from
    // `photos_` in `photoBrowserPhotoAtIndex`.
    photos_.clear();
    if (isSeparate) {
        for (const auto& info : imgInfoArray_) photos_.push_back({nullptr, info.fullImgUrl()});
    } else {
        // With `isNoAround`, a relative name such as "g7/b.png" is looked up as
        // "comment/g7/b.png". Full addresses and other names are passed on unchanged.
        for (const auto& name : imgNameArray_)
            photos_.push_back({nullptr, DownloadAddress::of(isNoAround && !DownloadAddress::isFull(name)
                                                                ? MixUtil::appendPathComponent("comment", name)
                                                                : name)});
    }
    auto browser = PhotoBrowser::openingAt(std::static_pointer_cast<AttachmentPanel>(shared_from_this()),
                                           static_cast<std::size_t>(std::max(index, 0)), true);
    if (receiver) receiver->pushToBigImgView(browser);
}

std::optional<PhotoBrowserPhoto> AttachmentPanel::photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) {
    // Past the end there is no photo, and the browser gets an empty result instead of a bad
    // access.
    if (index >= photos_.size()) return std::nullopt;
    return photos_[index];
}

void AttachmentPanel::touchesBeganAt(hv::Point p) {
    if (scrollV) scrollV->touchesBeganAt(p);
}

void AttachmentPanel::touchesBegan(hv::Point p) {
    if (!scrollV) return;
    // The strip expects the point in the coordinates of its `view`. Once that view is gone or was
    // not set, the panel's own coordinates are passed on.
    auto host = scrollV->view.lock();
    touchesBeganAt(host ? convertPointToView(p, host.get()) : p);
}
