#pragma once

// Registers every screen, nib and service of the app with the platform's registries.
// Called once before the application launches (the program and the tests).
void appRegisterAll();

// The frame's own storyboards: "Main" (the launch wait screen and "mainTabBar") and
// the tab storyboards' plain roots, which the subsystems that own them replace.
void registerAppFrame();
