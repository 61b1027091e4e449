/*
 * Keeps in one place the strings on which separate matchmaking sources must agree: registry keys,
 * request paths and a waiting text. registerMatchmaking binds the identifiers to controller
 * classes, and the member card posts to some of the paths. The struct has no state and serves only
 * as a scope for compile-time constants.
 */
#pragma once

// The matchmaking module's screens in the registry (board "Meeting") and its requests.
struct MeetingBoard {
    // Board and identifier are used together to register a screen, so an identifier has to be
    // unique only within this board.
    static constexpr const char* kStoryboard = "Meeting";
    static constexpr const char* kRanking = "meetingRankingTVC";
    static constexpr const char* kTabBar = "meetingTabBarVC";
    static constexpr const char* kMemberDetail = "meetingVIPTVC";
    static constexpr const char* kMessageClasses = "meetingMsgClassTVC";
    static constexpr const char* kEncounter = "encounterVC";
    static constexpr const char* kTogether = "togetherVC";
    static constexpr const char* kMessages = "meetingMsgVC";
    static constexpr const char* kMessageDetail = "meetingMsgDetailTVC";
    static constexpr const char* kMutualLikes = "mutualLikingTVC";
    static constexpr const char* kMine = "meetingMineTVC";
    // This key does not begin with "meeting" as its neighbours do. Keys are compared as text, so
    // take them from these constants and do not retype them from the pattern.
    static constexpr const char* kProfileEditor = "meetDetailInfoTVC";
    static constexpr const char* kSearch = "meetingSearchTVC";
    static constexpr const char* kSearchResults = "meetingSeaResuTVC";

    static constexpr const char* kTop5Path = "hr/dating_queryTop5.action";
    static constexpr const char* kMemberPath = "hr/dating_queryMemberByEmpNo.action";
    static constexpr const char* kMembersPath = "hr/dating_queryMembers.action";
    static constexpr const char* kLikePath = "hr/dating_insertInterestInfo.action";
    static constexpr const char* kZanPath = "hr/dating_updateLikeNum.action";
    static constexpr const char* kSecretApplyPath = "hr/dating_secretInfoApply.action";
    // Asks a member to hold hands; kPartCompanyPath ends the bond again. The member card posts to
    // both.
    static constexpr const char* kMatchRecPath = "hr/dating_insertMatchRec.action";
    static constexpr const char* kAnswerMatchPath = "hr/dating_updateMatchApplyState.action";
    static constexpr const char* kAnswerSecretPath = "hr/dating_updateSecretApplyState.action";
    static constexpr const char* kMatchListPath = "hr/dating_queryMatchList.action";
    static constexpr const char* kSecretListPath = "hr/dating_querySecretApplyList.action";
    static constexpr const char* kInterestListPath = "hr/dating_queryInterestList.action";
    static constexpr const char* kPartCompanyPath = "hr/dating_partCompany.action";
    static constexpr const char* kSearchPath = "hr/dating_queryMemberByCon.action";
    static constexpr const char* kDatingCodesPath = "hr/dating_queryColumnDesc.action";

    // Handed to the busy notice of the request to part; it asks the user to wait while the change
    // is made.
    static constexpr const char* kBusyChanging = "修改中，請稍候...";
};
