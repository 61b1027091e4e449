#pragma once

// Registers the matchmaking module's screens (board "Meeting").
void registerMatchmaking();
