#include "matchmaking/MatchmakingRegistration.h"

#include "matchmaking/MeetingBoard.h"
#include "matchmaking/encounter/EncounterViewController.h"
#include "matchmaking/entry/MeetingRankingTableViewController.h"
#include "matchmaking/entry/MeetingTabBarViewController.h"
#include "matchmaking/member/MeetingVIPInfoTableViewController.h"
#include "platform/ui/Storyboard.h"

void registerMatchmaking() {
    using hv::Storyboard;
    const char* board = MeetingBoard::kStoryboard;
    Storyboard::registerController(board, MeetingBoard::kRanking,
                                   [] { return std::make_shared<MeetingRankingTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kTabBar,
                                   [] { return std::make_shared<MeetingTabBarViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kMemberDetail,
                                   [] { return std::make_shared<MeetingVIPInfoTableViewController>(); });
    Storyboard::registerController(board, MeetingBoard::kEncounter,
                                   [] { return std::make_shared<EncounterViewController>(); });
}
