#pragma once

// Registers the union's welfare screens: one call per feature folder.
void registerUnion();
