#pragma once

#include <SFML/Audio/Music.hpp>
#include <string>

namespace ostrelvale {

// Opens the song at path for music, only when the resource guard admits it and the audio
// library then reports the shape of sound the guard read from the file. False when the music
// must not be played: the file was refused (with its line on standard error) or failed to open.
bool OpenSong(sf::Music& music, const std::string& path);

}  // namespace ostrelvale
