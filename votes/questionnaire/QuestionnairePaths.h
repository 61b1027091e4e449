#pragma once
#include <string>

// Questionnaire requests go under "au/" with a login and under "nau/" without one.
class QuestionnairePaths {
public:
    static std::string of(const std::string& operation, bool loggedIn) {
        return (loggedIn ? "au/" : "nau/") + operation;
    }
    // Under the current login state.
    static std::string now(const std::string& operation);
};
