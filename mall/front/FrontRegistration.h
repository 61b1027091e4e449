#pragma once

// Registers the mall front page (the root of the Groupon tab).
void registerMallFront();
