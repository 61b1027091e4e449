#pragma once

// The hardship-aid screens.
void registerSuccour();
