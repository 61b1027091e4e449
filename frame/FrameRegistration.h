#pragma once

// The frame's storyboards: "Main" (the launch wait screen and "mainTabBar"), the home
// tab ("Welcome"), the service page and its road and weather pages, the Mine tab with
// the favourites, the settings and About pages, the version checker and the sharing
// registration. The tab storyboards no subsystem owns get a plain root.
void registerFrame();
