#include "scene/Scene.h"

#include <string>

#include "resources/ResourceFiles.h"
#include "scene/ImageSet.h"
#include "scene/PlayerWatch.h"

namespace ostrelvale {

namespace {

// Where both characters stand until a level or a record places them.
sf::Vector2f FirstPlace() {
    const Level::Place start = LevelOf(LevelStart)->start;
    return {start.x, start.y};
}

}  // namespace

Scene::Scene(const ImageSet& images, std::ostream& trace, StatusLine& status,
             const NetSettings& net, const InputSettings& input)
    : hero_(images[Picture::HeroSheet], HeroSheetGeometry.Frames(), HeroSheetGeometry.rows,
            FirstPlace()),
      companion_(images[Picture::CompanionSheet], CompanionSheetGeometry.Frames(),
                 CompanionSheetGeometry.rows, FirstPlace()),
      map_(std::make_unique<TileMap>()),
      input_(input),
      network_(net),
      trace_(trace),
      status_(status) {}

// The map goes first; the other members follow in reverse order of declaration.
Scene::~Scene() {
    map_.reset();
}

void Scene::LoadLevel(sf::RenderTarget& target, const ImageSet& images, LevelId level) {
    const Level* row = LevelOf(level);
    if (!row) return;
    hero_.SetPlace(row->start.x, row->start.y);
    map_.reset();
    const sf::Vector2f start = hero_.GetPlace();
    map_ = TileMap::Load(images[row->picture], row->layoutIndex, start.x, start.y);
    level_ = level;
    target.setView(map_->Camera());
}

TileCode Scene::ExitTile() const {
    const sf::Vector2f place = hero_.GetPlace();
    const TileCode code = map_->TileAt(place.x, place.y);
    return code >= FirstExitCode ? code : 0;
}

void Scene::EnableConsole(const ImageSet& images, ResourceStore& resources) {
    console_.Open(images[Picture::ConsoleBackground], resources);
}

void Scene::Update(sf::RenderWindow& target, EventQueue& events, const sf::FloatRect& viewport) {
    target.clear(sf::Color::Black);
    // The camera follows the place from before this frame's move: it trails by one step.
    const sf::Vector2f place = hero_.GetPlace();
    map_->Follow(place.x, place.y, trace_);
    sf::View camera = map_->Camera();
    camera.setViewport(viewport);
    target.setView(camera);
    input_.PollClose(events);
    input_.PollKey(events);
    input_.PollWalkKeys();
    keyInput_ = input_.KeyValue();
    hero_.Control(*map_, keyInput_);
    console_.Update(target, keyInput_);
    PlayerWatch watch(events, *this, target, viewport);
    network_.HandleKey(keyInput_, watch);
    if (network_.IsConnected()) {
        const std::string reply = network_.Exchange(hero_.MakeMessage(), watch);
        // A wait the player gave up stopped the copy, as A does: no record, no companion.
        if (network_.IsConnected()) companion_.ApplyMessage(reply, trace_);
    }
    if (watch.Shown() > 0) target.clear(sf::Color::Black);  // the wait's pictures went out
    DrawWithStatus(target, viewport);
}

void Scene::ShowWhileWaiting(sf::RenderWindow& window, const sf::FloatRect& viewport) {
    window.clear(sf::Color::Black);
    DrawWithStatus(window, viewport);
    window.display();
}

void Scene::DrawWithStatus(sf::RenderTarget& target, const sf::FloatRect& viewport) {
    const auto now = StatusLine::Clock::now();
    status_.Follow(network_.Status(), now);
    status_.Update(now);
    Draw(target, viewport);
}

void Scene::Draw(sf::RenderTarget& target, const sf::FloatRect& viewport) const {
    map_->Draw(target);
    hero_.Draw(target);
    if (network_.IsConnected()) companion_.Draw(target);
    console_.Draw(target);
    status_.Draw(target, viewport);
}

}  // namespace ostrelvale
