/*
 * Converts stored study figures into a place to resume, and reports of study into new figures. The
 * functions keep no state; fold changes the model it is given, and missing values count as 0.
 */
#include "learning/study/StudyProgress.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "learning/detail/FileInfoModel.h"
#include "platform/foundation/CheckedNumber.h"

double StudyProgress::startSeconds(const FileInfoModel& file) {
    // Part seconds are dropped before the share is applied: 125900 ms at 40 percent resumes at 50
    // seconds.
    const long long whole = file.playTime.value_or(0) / 1000;
    return double(whole) * double(file.studyRate.value_or(0)) / 100.0;
}

int StudyProgress::pageToOpen(int pageCount, long long studyRate) {
    if (pageCount <= 0) return 1;
    // Rounding up undoes the reader's rounding down: page 3 of 8 is stored as 37, and 2.96 leads
    // back to 3. The tiny subtraction keeps floating-point noise from adding a page.
    const int page = hv::clampedInteger<int>(std::ceil(double(pageCount) * double(studyRate) / 100.0 - 1e-9));
    return std::clamp(page, 1, pageCount);
}

void StudyProgress::fold(FileInfoModel& file, double sharePercent, double playedMilliseconds) {
    const long long rate = std::isfinite(sharePercent) && sharePercent > 0 ? hv::clampedInteger<long long>(sharePercent) : 0;
    file.studyRate = std::max(file.studyRate.value_or(0), std::min(rate, 100LL));
    const double played = std::isfinite(playedMilliseconds) && playedMilliseconds > 0 ? playedMilliseconds : 0;
    const long long length = hv::saturatingAdd(file.studyLength.value_or(0), hv::clampedInteger<long long>(played));
    const long long cap = file.playTime.value_or(0);
    // With 50000 stored, 20000 played and a cap of 60000, the result is 60000. A stored length
    // above the cap is kept.
    file.studyLength = std::max(file.studyLength.value_or(0), std::min(length, cap));
}

bool StudyProgress::isPlayableVideo(const std::string& fileUrl) {
    const auto dot = fileUrl.rfind('.');
    if (dot == std::string::npos || fileUrl.find('/', dot) != std::string::npos) return false;
    std::string extension = fileUrl.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* accepted : {"mov", "mp4", "mpv", "3gp", "m4v"})
        if (extension == accepted) return true;
    return false;
}
