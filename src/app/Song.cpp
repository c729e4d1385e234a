#include "app/Song.h"

#include "resources/ResourceFiles.h"
#include "resources/ResourceGuard.h"

namespace ostrelvale {

bool OpenSong(sf::Music& music, ResourceStore& resources) {
    // The library allocates a second of samples at the declared rate as it opens the file, so
    // the guard reads the channels and rate from the file's Vorbis header before it does.
    const std::string* file = resources.Bytes(SongFile);
    if (file == nullptr) return false;
    if (!music.openFromMemory(file->data(), file->size())) {
        resources.Refuse(SongFile, ResourceGuard::LibraryFailed);
        return false;
    }
    if (!ResourceGuard::SaneAudio(music.getChannelCount(), music.getSampleRate())) {
        resources.Refuse(SongFile, "the audio library reads " +
                                       ResourceGuard::AudioReason(music.getChannelCount(),
                                                                  music.getSampleRate()));
        return false;
    }
    return true;
}

}  // namespace ostrelvale
