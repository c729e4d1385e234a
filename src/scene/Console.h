#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdint>
#include <string>

namespace ostrelvale {

// The network panel pinned to the top-left corner of the view: a background picture and one
// line that lists the network keys, then echoes the most recent one. It only displays; it
// never learns whether a connection attempt worked.
class Console {
public:
    static constexpr const char* HelpLine = "Network::    c : client   s : serveur  a : arret";
    static constexpr const char* ClientLine = "Network::    mode client On";
    static constexpr const char* ServerLine = "Network::    mode serveur On";
    static constexpr const char* StopLine = "Network::    Arret";
    static constexpr unsigned CharacterSize = 20;

    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Shows the panel on the background, its text in the game's font (ImageSet); both must
    // outlive the console.
    void Open(const sf::Texture& background, const sf::Font& font);
    // Echoes the key, and pins the panel to the top-left corner of what the camera shows.
    void Update(const sf::View& camera, std::int32_t keyInput);
    void Draw(sf::RenderTarget& target) const;

    bool IsOpen() const { return visible_; }
    const sf::Sprite& Background() const { return background_; }
    const sf::Text& Text() const { return text_; }

private:
    // A fresh text drawable: default position, scale and colour, our font, size 20.
    void ShowLine(const char* line);

    bool visible_ = false;
    const char* line_ = nullptr;  // the line the text shows
    sf::Sprite background_;
    const sf::Font* font_ = nullptr;
    sf::Text text_;
};

}  // namespace ostrelvale
