#pragma once

#include <SFML/Audio/Music.hpp>
#include <string>

#include "common/ResourceFolder.h"

namespace ostrelvale {

// Opens the game's song from the folder for music, only when the resource guard admits it and
// the audio library then reports the shape of sound the guard read from the file. The file is
// read once into file, which the music streams from: it must outlive the music, and a change
// to the file on disk never reaches it. False when the music must not be played: the file was
// refused or failed to open, said in one line of ours on standard error that ends with the
// game playing without music.
bool OpenSong(sf::Music& music, std::string& file, const ResourceFolder& folder);

}  // namespace ostrelvale
