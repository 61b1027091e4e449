#pragma once

// The draw pages, the participants, the winning-number page, buying shares and my draws.
void registerMallDraws();
