#pragma once

#include <memory>

#include "resources/ResourceStore.h"

namespace ostrelvale {

// Plays the game's song, once, from the bytes the store keeps, so the store must outlive it and
// a change to the file on disk never reaches it. Each system's way of decoding and playing
// sound is hidden here, so the game asks the same of both: the audio library on Linux, the
// Vorbis decoder and the system's wave output on Windows. Making one may open the sound
// output, so it is made only when SoundOutput finds one; destroying it stops the song.
class SongPlayer {
public:
    SongPlayer();
    SongPlayer(const SongPlayer&) = delete;
    SongPlayer& operator=(const SongPlayer&) = delete;
    ~SongPlayer();

    // Opens the song, only when the resource guard admits it and the decoder then reports the
    // shape of sound the guard read from the file. False when it must not be played: the file
    // was refused or failed to open, said by the store in one line that ends with the game
    // playing without music.
    bool Open(ResourceStore& resources);
    // Starts the opened song. It is never looped: at its end the game goes on in silence.
    void Play();
    // Whether the song is sounding: from Play until it has played to its end.
    bool Playing() const;

private:
    class Sound;
    std::unique_ptr<Sound> sound_;
};

}  // namespace ostrelvale
