#include "app/SongPlayer.h"

#include <SFML/Audio/Music.hpp>
#include <cstdint>
#include <string>

#include "resources/ResourceFiles.h"
#include "resources/ResourceGuard.h"

namespace ostrelvale {

// The audio library decodes and plays the song on a thread of its own.
class SongPlayer::Sound {
public:
    bool Open(const std::string& file) { return music_.openFromMemory(file.data(), file.size()); }
    unsigned Channels() const { return music_.getChannelCount(); }
    std::uint64_t Rate() const { return music_.getSampleRate(); }
    // The library opened the output as the music was made.
    std::string Prepare() { return {}; }
    void Play() { music_.play(); }
    bool Playing() const { return music_.getStatus() == sf::SoundSource::Playing; }

private:
    sf::Music music_;
};

SongPlayer::SongPlayer() : sound_(std::make_unique<Sound>()) {}

SongPlayer::~SongPlayer() = default;

bool SongPlayer::Open(ResourceStore& resources) {
    // The library allocates a second of samples at the declared rate as it opens the file, so
    // the guard reads the channels and rate from the file's Vorbis header before it does.
    const std::string* file = resources.Bytes(SongFile);
    if (file == nullptr) return false;
    if (!sound_->Open(*file)) {
        resources.Refuse(SongFile, ResourceGuard::LibraryFailed);
        return false;
    }
    if (!ResourceGuard::SaneAudio(sound_->Channels(), sound_->Rate())) {
        resources.Refuse(SongFile,
                         "the audio library reads " +
                             ResourceGuard::AudioReason(sound_->Channels(), sound_->Rate()));
        return false;
    }
    const std::string problem = sound_->Prepare();
    if (!problem.empty()) {
        resources.Refuse(SongFile, problem);
        return false;
    }
    return true;
}

void SongPlayer::Play() {
    sound_->Play();
}

bool SongPlayer::Playing() const {
    return sound_->Playing();
}

}  // namespace ostrelvale
