#pragma once
#include <string_view>
#include <vector>

// One entry code of the home page: the feature screen it opens (a storyboard name
// and identifier), whether it needs a login, the gate in front of it and what the
// resume after a login does with it.
struct HomeEntry {
    enum class Gate {
        None,
        DeptRelease,    // only while the user's department is released (ownToTestDept 1)
        Married,        // refused to married users
        Payslip,        // agreement notice, then the payslip behind the gesture lock
        SalaryReport,   // the salary report behind the gesture lock
        InDevelopment,  // "此模塊正在開發中"
    };
    enum class Resume {
        Open,               // the gate, then the screen
        Nothing,            // only the login screen closes
        OpenHidingTabBar,   // hides the tab bar, then opens the screen
    };

    const char* code;
    const char* storyboard;  // empty when the code opens nothing
    const char* identifier;
    bool needsLogin;
    Gate gate;
    Resume resume;
    bool showsNavigationBar;  // made visible after a push from the menu
    bool remembersCode;       // entryPoint becomes the code after the push (no login)

    // Screens made without a storyboard are registered by their class name under this
    // storyboard, so that the page creates every feature screen the same way.
    static constexpr const char* kDirectStoryboard = "Direct";

    static const std::vector<HomeEntry>& all();
    // Nothing for a code outside the table.
    static const HomeEntry* find(std::string_view code);
};
