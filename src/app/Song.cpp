#include "app/Song.h"

#include "common/ResourceFiles.h"
#include "common/ResourceGuard.h"

namespace ostrelvale {

bool OpenSong(sf::Music& music, std::string& file, const ResourceFolder& folder) {
    const std::string path = folder.PathOf(SongFile);
    // The library allocates a second of samples at the declared rate as it opens the file, so
    // the guard reads the channels and rate from the file's Vorbis header before it does.
    if (!ResourceGuard::Admit(path, ResourceKind::Song, file)) return false;
    if (!music.openFromMemory(file.data(), file.size())) {
        ResourceGuard::Refuse(path, ResourceGuard::LibraryFailed, ResourceGuard::WithoutMusic);
        return false;
    }
    if (!ResourceGuard::SaneAudio(music.getChannelCount(), music.getSampleRate())) {
        ResourceGuard::Refuse(
            path,
            "the audio library reads " +
                ResourceGuard::AudioReason(music.getChannelCount(), music.getSampleRate()),
            ResourceGuard::WithoutMusic);
        return false;
    }
    return true;
}

}  // namespace ostrelvale
