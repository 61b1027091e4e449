#pragma once

// The shared views' nibs and cells, for the screens that load them by name.
void registerUi();
