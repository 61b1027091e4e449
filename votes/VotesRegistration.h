#pragma once

// Registers the vote screens with the storyboard registry.
void registerVotes();
