#pragma once

#include <SFML/Audio/Music.hpp>

#include "resources/ResourceStore.h"

namespace ostrelvale {

// Opens the game's song from the store for music, only when the resource guard admits it and
// the audio library then reports the shape of sound the guard read from the file. The music
// streams from the bytes the store keeps, so the store must outlive it, and a change to the
// file on disk never reaches it. False when the music must not be played: the file was refused
// or failed to open, said by the store in one line that ends with the game playing without
// music.
bool OpenSong(sf::Music& music, ResourceStore& resources);

}  // namespace ostrelvale
