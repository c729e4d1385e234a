#include "app/Song.h"

#include "common/ResourceGuard.h"

namespace ostrelvale {

bool OpenSong(sf::Music& music, const std::string& path) {
    // The library allocates a second of samples at the declared rate as it opens the file, so
    // the guard reads the channels and rate from the file's Vorbis header before it does.
    if (!ResourceGuard::Admit(path, ResourceKind::Song)) return false;
    if (!music.openFromFile(path)) return false;  // the library says why
    if (!ResourceGuard::SaneAudio(music.getChannelCount(), music.getSampleRate())) {
        ResourceGuard::Refuse(
            path, "the audio library reads " +
                      ResourceGuard::AudioReason(music.getChannelCount(), music.getSampleRate()));
        return false;
    }
    return true;
}

}  // namespace ostrelvale
