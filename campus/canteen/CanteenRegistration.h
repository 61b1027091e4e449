#pragma once

// The canteen's week menu and dish detail screens.
void registerCanteen();
