#pragma once
#include <string>

struct FileInfoModel;

// The arithmetic of studying a chapter: where it reopens and how a player's or the
// reader's report grows the learner's study of it.
struct StudyProgress {
    // The resume point of a video: its whole seconds times the share studied.
    static double startSeconds(const FileInfoModel& file);
    // The page a document reopens at for a stored page count (0: never counted).
    static int pageToOpen(int pageCount, long long studyRate);
    // Folds a report in: the rate never falls (a share of 0 or less, or none at all,
    // counts as 0), the length grows by the time played up to the chapter's playTime.
    static void fold(FileInfoModel& file, double sharePercent, double playedMilliseconds);
    // Whether a file's address names a video the players take (extension in any case).
    static bool isPlayableVideo(const std::string& fileUrl);
};
