/*
 * Picks the path prefix from the login state at the moment of the call.
 */
#include "votes/questionnaire/QuestionnairePaths.h"

#include "core/AppDelegate.h"

std::string QuestionnairePaths::now(const std::string& operation) {
    return of(operation, AppDelegate::shared().isLogined());
}
