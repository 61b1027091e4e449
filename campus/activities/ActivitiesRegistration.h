#pragma once

// Registers the campus activities' screens.
void registerActivities();
