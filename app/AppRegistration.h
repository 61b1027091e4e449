#pragma once

// Registers every screen, nib and service of the app with the platform's registries.
// Called once before the application launches (the program and the tests).
void appRegisterAll();

// The frame's own storyboards: "Main" (the launch wait screen and "mainTabBar") and
// the tab storyboards' plain roots, which the subsystems that own them replace.
void registerAppFrame();

// The gesture lock that AppDelegate::showLLLockViewController presents.
void registerGestureLock();

// The home tab ("Welcome") and the tile cell of its category strip.
void registerHomeScreens();

// Registration, the union agreement and the password reset (storyboard "Mine").
void registerAccountFormScreens();

// The settings and About pages, the version checker and the sharing registration.
void registerPreferenceScreens();

// The Mine tab ("Mine": its root page, the favourites and the tile cell of its strips).
void registerMineScreens();

// The login screen ("Mine"/"Login") and the SMS-verification client's keys.
void registerLoginScreens();

// The service page and the road-condition and weather pages.
void registerServiceScreens();
