#include "net/Console.h"

#include <SFML/Graphics/View.hpp>

#include "app/ResourceFolder.h"
#include "map/TileMap.h"
#include "scene/KeyCodes.h"

namespace {

constexpr char FontName[] = "BKANT.TTF";
constexpr float TextIndent = 10.f;

}  // namespace

void Console::Open(const sf::Texture& background) {
    background_.setTexture(background);
    visible_ = true;
    // A missing font leaves the line unreadable; the game goes on.
    const ResourceFolder& folder = ResourceFolder::OfThisRun();
    if (!font_.loadFromFile(folder.PathOf(FontName))) folder.ReportMissing(FontName);
    ShowLine(HelpLine);
}

void Console::ShowLine(const char* line) {
    if (line == line_) return;  // a held key would otherwise rebuild the same text every frame
    line_ = line;
    text_ = sf::Text(line, font_, CharacterSize);
}

void Console::Update(const sf::RenderTarget& target, std::int32_t keyInput) {
    if (!visible_) return;
    if (keyInput == KeyC || keyInput == -KeyC) ShowLine(ClientLine);
    if (keyInput == KeyS || keyInput == -KeyS) ShowLine(ServerLine);
    if (keyInput == KeyA || keyInput == -KeyA) ShowLine(StopLine);

    // The camera has already followed the hero this frame.
    const sf::Vector2f centre = target.getView().getCenter();
    const sf::Vector2f corner(centre.x - TileMap::HalfViewWidth,
                              centre.y - TileMap::HalfViewHeight);
    background_.setPosition(corner);
    text_.setPosition(corner.x + TextIndent, corner.y);
}

void Console::Draw(sf::RenderTarget& target) const {
    if (!visible_) return;
    target.draw(background_);
    target.draw(text_);
}
