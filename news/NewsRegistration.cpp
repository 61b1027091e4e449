#include "news/NewsRegistration.h"

#include "news/contributions/ContributionsRegistration.h"

void registerNews() { registerContributions(); }
