#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateComponents.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace hv {
class Image;
class Label;
class ProgressOverlay;
struct Font;
}

// Small conversions and file helpers every screen shares. Class-level operations
// only; no state beyond the files they keep. Main thread only.
class MixUtil {
public:
    // ---- Dates and durations (MixUtilDates.cpp) ---------------------------------
    // Formats use the locale "zh_Hans_cn" and the device's zone unless stated.

    // The server's date text (ServerDate); nothing when it does not read.
    static std::optional<hv::Date> convertStringToDate(std::string_view text);
    // The text read with fmt, then moved forward by the offset of "Asia/Shanghai"
    // from GMT at that instant. Nothing when it does not read.
    static std::optional<hv::Date> convertStringToDate(std::string_view text, std::string_view fmt);
    // "yyyy/MM/dd"; empty for no date.
    static std::string convertDateToSimpleString(const std::optional<hv::Date>& date);
    // The date in the pattern; empty for no date.
    static std::string convertDateToString(const std::optional<hv::Date>& date, std::string_view fmtString);
    // The server date text re-written as "yyyy-MM-dd HH:mm:ss"; empty when it does not read.
    static std::string convertDateStringToOtherString(std::string_view text);
    // Gregorian components in the device's zone (weekday 1 = Sunday).
    static hv::DateComponents convertDateComponentsFromDate(hv::Date date);
    // Now, moved forward by the offset of "Asia/Shanghai" from GMT.
    static hv::Date getLocalNowDate();
    // "1小時2分鐘5秒", "59秒".
    static std::string getTimeLength(std::int32_t seconds);

    // ---- Texts, colours and the device (MixUtilText.cpp) --------------------------

    // Every UTF-16 unit but ASCII letters and digits as "%xx" (up to 255) or "%uxxxx";
    // nothing for an empty text.
    static std::optional<std::string> escape(std::string_view text);
    // MD5 of the UTF-8 bytes, 32 lower-case hex digits.
    static std::string md532(std::string_view text);
    // Display length: a Chinese character counts one, an ASCII character one half,
    // rounded up.
    static std::int32_t convertToInt(std::string_view text);
    // The text scanned as one hex number (optional "0x"): 0xRRGGBB, opaque; black when
    // it does not start with a hex digit.
    static hv::Color colorFromHexRGB(std::string_view text);
    // The hardware address as 12 upper-case hex digits; nothing on failure.
    static std::optional<std::string> macaddress();
    // Joins as a path component: one slash at the joint, no trailing slash.
    static std::string appendPathComponent(std::string_view base, std::string_view component);

    // ---- SMS-code limit (MixUtilSmsLimit.cpp) ------------------------------------

    // YES when another SMS code may be requested for the key (the mobile number) now,
    // and records it: at most 5 in any rolling 12 hours. NO when the record cannot be
    // kept or the key is not a plain file name.
    static bool canOutnetSendCode(std::string_view key);

    // ---- Folders, files and cached downloads (MixUtilFiles.cpp) -----------------------

    static std::string getDocumentDirectory();
    static std::string getCacheDirectory();
    // Bytes; 0 when nothing is there.
    static std::int64_t fileSizeAtPath(const std::string& path);
    // Megabytes of the tree, skipping anything under a "coursewarecache" folder.
    static float folderSizeAtPath(const std::string& path);
    // A size in megabytes as shown beside its unit: two decimals ("3.50").
    static std::string megabytesText(double megabytes);
    static std::optional<hv::Date> getFileModifyDate(const std::string& path);
    // Deletes every file of the tree; folders stay, "coursewarecache" is skipped.
    static void removeDirFile(const std::string& folder);

    // The local file for a path the server gave, inside `cacheFolder`; nothing when
    // the path would lead outside it (".." and the like) or is longer than 1024 bytes
    // or deeper than 32 names.
    static std::optional<std::string> cachePathFor(const std::string& cacheFolder, std::string_view serverPath);
    // The folder of an address's origin inside `cacheFolder` ("http_campus.example_80"),
    // so a server configured later never gets an earlier one's files; nothing for an
    // address without one.
    static std::optional<std::string> originCacheFolder(const std::string& cacheFolder, const std::string& address);
    // The local file of a whole address, in the origin's folder: its file name after a
    // digest of its path and query, so pictures of one name from two addresses stay
    // apart; nothing for an address without an origin or a file name.
    static std::optional<std::string> cachePathForAddress(const std::string& cacheFolder, const std::string& address);
    // YES when the file must be (re)downloaded: missing, or changed more than seven
    // days from now (the stale copy is deleted first). Creates the parent folder. A
    // path that climbs out of its folder ("..") touches nothing and answers YES, and
    // downLoadFile then fails it.
    static bool isNeedDownLoad(const std::string& path);
    // Downloads url to saveFileName; complete or failer runs on the main loop. An
    // error status never leaves its body as the file; a failure removes any file at
    // saveFileName. Makes no folder.
    static void downLoadFile(const std::string& url, const std::string& saveFileName,
                             std::function<void()> complete, std::function<void()> failer);
    // The extension is one of "bmp", "png", "gif", "jpeg", "jpg", "x-png", "pjpeg"
    // (exact, lower case).
    static bool isImg(std::string_view fileName);

    // ---- View styling (MixUtilViews.cpp) -------------------------------------------
    // Rounds the view: clips to its bounds, corner radius 5, no border.
    static void setButtonType(hv::View& view);
    // Adds a rounded outline (a ShapeView) on top of the view's subviews, dashed [dashPattern, spacePattern] when
    // borderType is 0 and solid otherwise, in borderColor (black when none); the
    // view gets the corner radius.
    static void drawDashedBorder(hv::View& view, double cornerRadius, double borderWidth, int dashPattern,
                                 int spacePattern, std::optional<hv::Color> borderColor, int borderType);
    // Sizes the label to its text on system 10 and later; nothing before.
    static void lableAdaptIOS10(hv::Label& label);

    // ---- Images (MixUtilImages.cpp) -------------------------------------------------
    // Each returns nullptr only when nothing can be drawn (a size of zero).
    // A picture of that size (scale 1) filled with the colour.
    static std::shared_ptr<const hv::Image> imageWithColor(hv::Color color, hv::Size size);
    // The picture inside its inscribed oval, same size, scale 1, transparent around it.
    static std::shared_ptr<const hv::Image> clipImageToCircle(const hv::Image& image);
    // The picture stretched to the target size (scale 1).
    static std::shared_ptr<const hv::Image> convertImageWithTargetSize(const hv::Image& image, hv::Size targetSize);
    // bgimg's size at the screen's scale: bgimg at the origin and the text over it at
    // the point, in the font and the colour of the hex text (colorFromHexRGB).
    static std::shared_ptr<const hv::Image> createStringImage(const std::string& text, const hv::Image& bgimg,
                                                              hv::Point drawAtPoint, std::string_view strColor,
                                                              const hv::Font& strFont);

    // ---- Messages and overlay (MixUtilOverlay.cpp) --------------------------------
    // Self-hiding messages on the default host (the application's last window).
    static void showSuccess(const std::string& text);
    static void showError(const std::string& text);
    // The busy overlay; stays until hidden.
    static std::shared_ptr<hv::ProgressOverlay> showMessage(const std::string& text);
    // Hides, animated, every overlay of the default host; safe when none is shown.
    static void hideHud();
    // Removes one overlay (as returned by showMessage) at once.
    static void hideHud(const hv::ViewPtr& view);
    // Runs `taskBlock` on the background queue under an overlay titled `title`, then
    // removes the overlay and calls `completeBlock` on the main thread.
    static void showUsingBlocks(const std::string& title, hv::ViewPtr parentView, std::function<void()> taskBlock,
                                std::function<void()> completeBlock);
};

// Plain helpers kept for the learning and matchmaking modules.
// "baseUrl" gives the app's base address; any other key its text in "params.plist"
// among the app's resources (read at each call); nothing when absent.
std::optional<std::string> appConfigValue(std::string_view key);
// The path of a file among the app's bundled resources ($HV_RESOURCES, else
// "Resources" in the app home).
std::string appResourcePath(std::string_view fileName);
std::string documentsPath();
// Six hex digits as red, green and blue pairs; black for a shorter text.
hv::Color colorWithHexString(std::string_view text);
float fileSizeInBytes(const std::string& path);
// Megabytes of the tree, nothing skipped.
float folderSizeInMB(const std::string& path);
