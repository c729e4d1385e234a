#pragma once

#include <SFML/Audio/Music.hpp>

#include "common/ResourceFolder.h"

namespace ostrelvale {

// Opens the game's song from the folder for music, only when the resource guard admits it and
// the audio library then reports the shape of sound the guard read from the file. False when
// the music must not be played: the file was refused or failed to open, said in one line of
// ours on standard error.
bool OpenSong(sf::Music& music, const ResourceFolder& folder);

}  // namespace ostrelvale
