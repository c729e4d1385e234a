#include "app/SongPlayer.h"

#include <cstdint>
#include <string>

#include "resources/ResourceFiles.h"
#include "resources/ResourceGuard.h"

#ifdef _WIN32
// The wave output's headers need the system's types declared first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
// clang-format on
// The header's ready-made callbacks read stdio files, which the game never hands it.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>
#else
#include <SFML/Audio/Music.hpp>
#endif

namespace ostrelvale {

#ifdef _WIN32

namespace {

// The wave output takes the channels of surround sound in the order of their speaker bits;
// Vorbis orders them its own way. from[i] is the Vorbis channel the output's i-th one plays.
struct Layout {
    DWORD speakers;
    std::array<unsigned char, 8> from;
};

constexpr DWORD FL = SPEAKER_FRONT_LEFT, FR = SPEAKER_FRONT_RIGHT, FC = SPEAKER_FRONT_CENTER,
                LFE = SPEAKER_LOW_FREQUENCY, BL = SPEAKER_BACK_LEFT, BR = SPEAKER_BACK_RIGHT,
                BC = SPEAKER_BACK_CENTER, SL = SPEAKER_SIDE_LEFT, SR = SPEAKER_SIDE_RIGHT;

constexpr std::array<Layout, ResourceGuard::MaxChannels + 1> Layouts = {{
    {0, {}},
    {FC, {0}},
    {FL | FR, {0, 1}},
    {FL | FR | FC, {0, 2, 1}},
    {FL | FR | BL | BR, {0, 1, 2, 3}},
    {FL | FR | FC | BL | BR, {0, 2, 1, 3, 4}},
    {FL | FR | FC | LFE | BL | BR, {0, 2, 1, 5, 3, 4}},
    {FL | FR | FC | LFE | BC | SL | SR, {0, 2, 1, 6, 5, 3, 4}},
    {FL | FR | FC | LFE | BL | BR | SL | SR, {0, 2, 1, 7, 5, 6, 3, 4}},
}};

constexpr bool LayoutsFit() {
    for (std::size_t channels = 0; channels < Layouts.size(); ++channels) {
        std::size_t speakers = 0;
        for (DWORD bits = Layouts[channels].speakers; bits != 0; bits &= bits - 1) ++speakers;
        if (speakers != (channels == 1 ? 1 : channels)) return false;
        for (std::size_t i = 0; i < channels; ++i)
            if (Layouts[channels].from[i] >= channels) return false;
    }
    return true;
}
static_assert(LayoutsFit(), "a layout's speakers and channels disagree");

// The song's bytes as the decoder reads a file.
struct Reader {
    const std::string* bytes = nullptr;
    std::size_t at = 0;
};

std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* source) {
    Reader& reader = *static_cast<Reader*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (reader.bytes->size() - reader.at) / size);
    std::memcpy(into, reader.bytes->data() + reader.at, items * size);
    reader.at += items * size;
    return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    Reader& reader = *static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes->size());
    const ogg_int64_t from = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader.at)
                                                  : size;
    if (offset < -from || offset > size - from) return -1;
    reader.at = static_cast<std::size_t>(from + offset);
    return 0;
}

long TellBytes(void* source) {
    return static_cast<long>(static_cast<Reader*>(source)->at);
}

}  // namespace

// Decodes with libvorbisfile from the store's bytes and plays through the system's wave output.
// A thread of the player's keeps a few buffers of about a tenth of a second queued: the output
// sets an event as it finishes one, and the thread refills it from the decoder and queues it
// again. The song has ended when the decoder has no more and every queued buffer is done.
class SongPlayer::Sound {
public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        stop_ = true;
        if (thread_.joinable()) {
            SetEvent(finished_);
            thread_.join();
        }
        if (output_ != nullptr) waveOutClose(output_);
        if (finished_ != nullptr) CloseHandle(finished_);
        if (decoding_) ov_clear(&vorbis_);
    }

    bool Open(const std::string& file) {
        reader_.bytes = &file;
        const ov_callbacks callbacks = {ReadBytes, SeekBytes, nullptr, TellBytes};
        decoding_ = ov_open_callbacks(&reader_, &vorbis_, nullptr, 0, callbacks) == 0;
        if (!decoding_) return false;
        const vorbis_info* const info = ov_info(&vorbis_, -1);
        channels_ = static_cast<unsigned>(std::max(info->channels, 0));
        rate_ = static_cast<std::uint64_t>(std::max(info->rate, 0L));
        return true;
    }
    unsigned Channels() const { return channels_; }
    std::uint64_t Rate() const { return rate_; }

    // Opens the wave output for the song's shape of sound; empty when it takes it.
    std::string Prepare() {
        WAVEFORMATEXTENSIBLE format{};
        format.Format.wFormatTag = channels_ <= 2 ? WAVE_FORMAT_PCM : WAVE_FORMAT_EXTENSIBLE;
        format.Format.nChannels = static_cast<WORD>(channels_);
        format.Format.nSamplesPerSec = static_cast<DWORD>(rate_);
        format.Format.wBitsPerSample = 16;
        format.Format.nBlockAlign = static_cast<WORD>(channels_ * sizeof(std::int16_t));
        format.Format.nAvgBytesPerSec = format.Format.nSamplesPerSec * format.Format.nBlockAlign;
        if (channels_ > 2) {
            format.Format.cbSize = sizeof format - sizeof format.Format;
            format.Samples.wValidBitsPerSample = 16;
            format.dwChannelMask = Layouts[channels_].speakers;
            // KSDATAFORMAT_SUBTYPE_PCM, written out so that no GUID library is linked.
            format.SubFormat = {
                0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        }
        finished_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (finished_ == nullptr || waveOutOpen(&output_, WAVE_MAPPER, &format.Format,
                                                reinterpret_cast<DWORD_PTR>(finished_), 0,
                                                CALLBACK_EVENT) != MMSYSERR_NOERROR) {
            output_ = nullptr;
            return "the sound device cannot play " + std::to_string(channels_) +
                   (channels_ == 1 ? " channel at " : " channels at ") + std::to_string(rate_) +
                   " Hz";
        }
        return {};
    }

    void Play() {
        if (output_ == nullptr || thread_.joinable()) return;
        playing_ = true;
        thread_ = std::thread(&Sound::Stream, this);
    }
    bool Playing() const { return playing_; }

private:
    static constexpr std::size_t BufferCount = 4;

    void Stream() {
        for (std::size_t i = 0; i < BufferCount; ++i) Queue(i);
        while (!stop_) {
            bool queued = false;
            for (std::size_t i = 0; i < BufferCount; ++i) {
                if (queued_[i] && (headers_[i].dwFlags & WHDR_DONE) != 0) {
                    waveOutUnprepareHeader(output_, &headers_[i], sizeof(WAVEHDR));
                    queued_[i] = false;
                    Queue(i);
                }
                queued = queued || queued_[i];
            }
            if (!queued) break;
            // The event wakes the thread; the bound only keeps a lost one from holding it.
            WaitForSingleObject(finished_, 250);
        }
        // A song stopped early gives its buffers back at once.
        waveOutReset(output_);
        for (std::size_t i = 0; i < BufferCount; ++i)
            if (queued_[i]) waveOutUnprepareHeader(output_, &headers_[i], sizeof(WAVEHDR));
        playing_ = false;
    }

    // Fills buffer i from the decoder and hands it to the output; nothing once the song ends.
    void Queue(std::size_t i) {
        const std::size_t frames = Fill(buffers_[i]);
        if (frames == 0) return;
        headers_[i] = {};
        headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
        headers_[i].dwBufferLength = static_cast<DWORD>(frames * channels_ * sizeof(std::int16_t));
        if (waveOutPrepareHeader(output_, &headers_[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            ended_ = true;
            return;
        }
        if (waveOutWrite(output_, &headers_[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            waveOutUnprepareHeader(output_, &headers_[i], sizeof(WAVEHDR));
            ended_ = true;
            return;
        }
        queued_[i] = true;
    }

    // Decodes into samples as many frames as a buffer holds, fewer at the song's end; returns
    // how many. A damaged stretch is skipped; a part of another shape ends the song.
    std::size_t Fill(std::vector<std::int16_t>& samples) {
        const std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(rate_ / 10), 1);
        samples.resize(capacity * channels_);
        const Layout& layout = Layouts[channels_];
        std::size_t frames = 0;
        while (!ended_ && frames < capacity) {
            float** pcm = nullptr;
            int link = 0;
            const long got =
                ov_read_float(&vorbis_, &pcm, static_cast<int>(capacity - frames), &link);
            if (got == OV_HOLE) continue;
            if (got <= 0 || ov_info(&vorbis_, -1)->channels != static_cast<int>(channels_)) {
                ended_ = true;
                break;
            }
            for (std::size_t f = 0; f < static_cast<std::size_t>(got); ++f, ++frames)
                for (std::size_t c = 0; c < channels_; ++c)
                    samples[frames * channels_ + c] = static_cast<std::int16_t>(
                        std::lround(std::clamp(pcm[layout.from[c]][f], -1.0f, 1.0f) * 32767.0f));
        }
        return frames;
    }

    Reader reader_;
    OggVorbis_File vorbis_{};
    bool decoding_ = false;
    unsigned channels_ = 0;
    std::uint64_t rate_ = 0;
    HANDLE finished_ = nullptr;  // set by the output as it finishes a buffer
    HWAVEOUT output_ = nullptr;
    // The buffers and their headers are the thread's alone once it runs.
    std::array<std::vector<std::int16_t>, BufferCount> buffers_;
    std::array<WAVEHDR, BufferCount> headers_{};
    std::array<bool, BufferCount> queued_{};
    bool ended_ = false;  // the decoder has no more
    std::atomic<bool> playing_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

#else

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

#endif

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
