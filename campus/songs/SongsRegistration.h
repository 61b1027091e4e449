#pragma once

// Registers the song-request screens with the screen registry.
void registerSongs();
