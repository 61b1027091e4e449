#pragma once

// The club screens: the alliance, a club's page and the join form.
void registerClubs();
