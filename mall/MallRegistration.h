#pragma once

// Registers the group-buying mall's screens: one call per feature folder.
void registerMall();
