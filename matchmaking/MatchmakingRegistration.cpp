/*
 * Fills the storyboard registry with the screens of one board, pairing each identifier from
 * MeetingBoard with a factory for one controller class. The factories capture nothing and take no
 * arguments, so a controller comes out default-built and whatever it is to show must reach it
 * afterwards. The calls do not depend on one another, so their order is free, but the function has
 * to run before any of these screens is looked up.
 */
#include "matchmaking/MatchmakingRegistration.h"

#include "matchmaking/MeetingBoard.h"
#include "matchmaking/encounter/EncounterViewController.h"
#include "matchmaking/entry/MeetingRankingTableViewController.h"
#include "matchmaking/entry/MeetingTabBarViewController.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "matchmaking/messages/MeetingMsgClassifyTableViewController.h"
#include "matchmaking/messages/MeetingMsgDetailTableViewController.h"
#include "matchmaking/messages/MeetingMsgViewController.h"
#include "matchmaking/messages/MutualLikingTableViewController.h"
#include "matchmaking/profile/MeetingMineDetailInfoTableViewController.h"
#include "matchmaking/profile/MeetingMineTableViewController.h"
#include "matchmaking/search/MeetingSeaResultTableViewController.h"
#include "matchmaking/search/MeetingSearchTableViewController.h"
#include "matchmaking/together/TogetherViewController.h"
#include "platform/ui/Storyboard.h"

// A new screen needs two steps: an identifier in MeetingBoard and a call here that binds it to its
// class. The identifier alone creates nothing.
void registerMatchmaking() {
    using hv::Storyboard;
    // One board name serves all the calls below, so only the identifier tells the screens apart
    // and no two calls may share one.
    const char* board = MeetingBoard::kStoryboard;
    Storyboard::registerController(board, MeetingBoard::kRanking,
                                   [] { return std::make_shared<MeetingRankingTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kTabBar,
                                   [] { return std::make_shared<MeetingTabBarViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kMemberDetail,
                                   [] { return std::make_shared<MeetingVIPInfoTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kEncounter,
                                   [] { return std::make_shared<EncounterViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kTogether,
                                   [] { return std::make_shared<TogetherViewController>(); });
    // Three message screens have similar names: the classes table, the message screen and the
    // detail table. Swapping two of them still compiles, because nothing ties an identifier to its
    // class except these calls.
    Storyboard::registerController(board, MeetingBoard::kMessageClasses,
                                   [] { return std::make_shared<MeetingMsgClassifyTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kMessages,
                                   [] { return std::make_shared<MeetingMsgViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kMessageDetail,
                                   [] { return std::make_shared<MeetingMsgDetailTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kMutualLikes,
                                   [] { return std::make_shared<MutualLikingTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kMine,
                                   [] { return std::make_shared<MeetingMineTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kProfileEditor,
                                   [] { return std::make_shared<MeetingMineDetailInfoTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kSearch,
                                   [] { return std::make_shared<MeetingSearchTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kSearchResults,
                                   [] { return std::make_shared<MeetingSeaResultTableViewController>(); });
}
