#pragma once

// Registers the campus-life screens: one call per feature folder.
void registerCampus();
