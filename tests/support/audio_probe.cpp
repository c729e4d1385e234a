// Sound helpers for the end-to-end tests.
//   audio_probe tone FILE SECONDS   writes a mono 44.1 kHz Ogg tone of that length
//   audio_probe loud FILE           prints the first and last second at which FILE is audible
#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int WriteTone(const char* path, double seconds) {
    constexpr unsigned Rate = 44100;
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, Rate, 1)) return 1;
    std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(
            12000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / Rate));
    file.write(samples.data(), samples.size());
    return 0;
}

// Audible: a 50 ms window whose peak passes a small threshold.
int PrintLoudSpan(const char* path) {
    sf::InputSoundFile file;
    if (!file.openFromFile(path)) return 1;
    const unsigned rate = file.getSampleRate() * file.getChannelCount();
    std::vector<sf::Int16> window(rate / 20);
    double first = -1, last = -1, at = 0;
    for (sf::Uint64 n; (n = file.read(window.data(), window.size())) > 0; at += 0.05) {
        int peak = 0;
        for (sf::Uint64 i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{window[i]}));
        if (peak > 500) {
            if (first < 0) first = at;
            last = at;
        }
    }
    std::cout << first << ' ' << last << ' ' << at << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "tone" && argc == 4) return WriteTone(argv[2], std::atof(argv[3]));
    if (command == "loud" && argc == 3) return PrintLoudSpan(argv[2]);
    std::cerr << "usage: audio_probe tone FILE SECONDS | audio_probe loud FILE" << std::endl;
    return 2;
}
