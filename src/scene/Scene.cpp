#include "scene/Scene.h"

#include "app/ImageSet.h"
#include "map/LevelLayout.h"

namespace {

constexpr int HeroFrames = 32;
constexpr int CompanionFrames = 20;
constexpr int SheetRows = 4;

}  // namespace

Scene::Scene(const ImageSet& images)
    : hero_(images[ImageSet::Hero], HeroFrames, SheetRows),
      companion_(images[ImageSet::Companion], CompanionFrames, SheetRows),
      map_(std::make_unique<TileMap>()) {}

// The map goes first; the other members follow in reverse order of declaration.
Scene::~Scene() {
    map_.reset();
}

void Scene::LoadLevel(sf::RenderTarget& target, const ImageSet& images, LevelId level) {
    std::size_t picture = 0;
    std::int8_t layout = 0;
    sf::Vector2f place;
    switch (level) {
        case LevelStart:
            picture = ImageSet::StartScreen;
            layout = StartLayoutIndex;
            place = {320.f, 240.f};
            break;
        case LevelHome:
            picture = ImageSet::Home;
            layout = HomeLayoutIndex;
            place = {655.f, 418.f};
            break;
        default:
            return;
    }
    hero_.SetPlace(place.x, place.y);
    map_.reset();
    const sf::Vector2f start = hero_.GetPlace();
    map_ = TileMap::Load(target, images[picture], layout, start.x, start.y);
}

TileCode Scene::ExitTile() const {
    const sf::Vector2f place = hero_.GetPlace();
    const TileCode code = map_->TileAt(place.x, place.y);
    return code >= FirstExitCode ? code : 0;
}

void Scene::EnableConsole(const ImageSet& images) {
    console_.Open(images[ImageSet::ConsoleBackground]);
}

void Scene::Update(sf::RenderWindow& window) {
    WindowEvents events(window);
    Update(window, events);
}

void Scene::Update(sf::RenderTarget& target, EventSource& events) {
    target.clear(sf::Color::Black);
    // The camera follows the place from before this frame's move: it trails by one step.
    const sf::Vector2f place = hero_.GetPlace();
    map_->Follow(place.x, place.y);
    input_.PollClose(events);
    input_.PollKey(events);
    keyInput_ = input_.KeyValue();
    hero_.Control(*map_, keyInput_);
    console_.Update(target, keyInput_);
    network_.HandleKey(keyInput_);
    if (network_.IsConnected()) companion_.ApplyMessage(network_.Exchange(hero_.MakeMessage()));
    Draw(target);
}

void Scene::Draw(sf::RenderTarget& target) const {
    map_->Draw(target);
    hero_.Draw(target);
    if (network_.IsConnected()) companion_.Draw(target);
    console_.Draw(target);
}
