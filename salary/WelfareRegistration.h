#pragma once

// Registers the social-insurance, rewards-and-punishments and party-fee screens.
void registerWelfare();
