/*
 * Holds the ordered table of the app's modules and runs their registration functions one after
 * another. appRegisterAll passes the whole table to registerModules, which can equally be given a
 * shorter span.
 */
#include "frame/AppModules.h"

#include "account/AccountRegistration.h"
#include "frame/FrameRegistration.h"
#include "forms/FormsRegistration.h"
#include "learning/LearningRegistration.h"
#include "mall/MallRegistration.h"
#include "matchmaking/MatchmakingRegistration.h"
#include "attendance/AttendanceRegistration.h"
#include "campus/CampusRegistration.h"
#include "news/NewsRegistration.h"
#include "profile/ProfileRegistration.h"
#include "salary/SalaryRegistration.h"
#include "union/UnionRegistration.h"
#include "ui/UiRegistration.h"
#include "votes/VotesRegistration.h"

std::span<const AppModule> appModules() {
    // A new subsystem adds its line here, after the libraries it builds on.
    static const AppModule modules[] = {
        {"ui", registerUi},
        {"account", registerAccount},
        {"forms", registerForms},
        {"attendance", registerAttendance},
        {"news", registerNews},
        {"salary", registerSalary},
        {"profile", registerProfile},
        {"learning", registerLearning},
        {"votes", registerVotes},
        {"campus", registerCampus},
        {"matchmaking", registerMatchmaking},
        {"union", registerUnion},
        {"mall", registerMall},
        {"frame", registerFrame},
    };
    // The span does not own its elements; it stays valid after the return because the array is
    // static.
    return modules;
}

void registerModules(std::span<const AppModule> modules) {
    // Calls strictly in span order and without a null check, so each entry needs a real function;
    // a module listed twice is registered twice.
    for (const auto& module : modules) module.registerModule();
}

void appRegisterAll() { registerModules(appModules()); }
