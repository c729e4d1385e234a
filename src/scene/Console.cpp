/*
 * Shows one line of text over a picture in the camera's corner. Open supplies the font and makes
 * the panel visible. Until then Update and Draw return at once, so ShowLine never meets a null
 * font.
 */
#include "scene/Console.h"

#include "common/GameKeys.h"

namespace ostrelvale {

namespace {

constexpr float TextIndent = 10.f;

}  // namespace

void Console::Open(const sf::Texture& background, const sf::Font& font) {
    background_.setTexture(background);
    font_ = &font;
    visible_ = true;
    ShowLine(HelpLine);
}

void Console::ShowLine(const char* line) {
    if (line == line_) return;  // a held key would otherwise rebuild the same text every frame
    line_ = line;
    text_ = sf::Text(line, *font_, CharacterSize);
}

void Console::Update(const sf::View& camera, std::int32_t keyInput) {
    if (!visible_) return;
    if (IsKey(keyInput, GameKeys::Join.code)) ShowLine(ClientLine);
    if (IsKey(keyInput, GameKeys::Serve.code)) ShowLine(ServerLine);
    if (IsKey(keyInput, GameKeys::Stop.code)) ShowLine(StopLine);

    // Comes after ShowLine, whose fresh text starts at (0, 0). An 800 x 600 view centred on (400,
    // 300) puts the text at (10, 0).
    const sf::Vector2f corner = camera.getCenter() - camera.getSize() / 2.f;
    background_.setPosition(corner);
    text_.setPosition(corner.x + TextIndent, corner.y);
}

void Console::Draw(sf::RenderTarget& target) const {
    if (!visible_) return;
    target.draw(background_);
    target.draw(text_);
}

}  // namespace ostrelvale
