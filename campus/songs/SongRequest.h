#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Record.h"

// One person or department a song is dedicated to.
struct SongTarget {
    std::string targetDept, targetName, targetNo;
    HV_RECORD(SongTarget, targetDept, targetName, targetNo)
};

// The audio file of a requested song on the server.
struct SongFile {
    std::string songName, singer;
    std::string songPath;  // below the server's "resources/download"
    HV_RECORD(SongFile, songName, singer, songPath)
};

// One song request as the campus radio's lists show it: what the request form sent,
// completed by the server with the requester, the song's file and the request's state.
struct SongRequest {
    std::string requestDept, requestEmpName;
    std::string targetDept, targetName;  // the lists read the targets from `targetList`
    std::vector<SongTarget> targetList;
    std::string targetType;  // "1" persons; anything else departments
    std::string songName, singer;
    std::optional<SongFile> song;
    std::string playDate;    // a server date text
    std::string wishes;      // the written wish, or the voice file's path below "resources/download"
    std::string wishType;    // "A" written; anything else spoken
    std::string wishLength;  // the spoken wish's seconds, a decimal text
    std::string status;      // "1" under review, "2" closed, anything else rejected

    HV_RECORD(SongRequest, requestDept, requestEmpName, targetDept, targetName, targetList, targetType, songName,
              singer, song, playDate, wishes, wishType, wishLength, status)

    static constexpr const char* kPersons = "1";
    static constexpr const char* kWrittenWish = "A";

    bool toPersons() const { return targetType == kPersons; }
    bool writtenWish() const { return wishType == kWrittenWish; }
    // The song and singer shown: the song file's, else the request's own.
    std::string shownSongName() const { return song ? song->songName : songName; }
    std::string shownSinger() const { return song ? song->singer : singer; }
    // The song file's path; empty when the request has none.
    std::string songPath() const { return song ? song->songPath : std::string(); }
    // The state as the own list shows it.
    std::string stateText() const;
    // The spoken wish's length in whole seconds, rounded up (0 when it does not read).
    long long voiceSeconds() const;
};
