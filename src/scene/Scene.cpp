#include "scene/Scene.h"

#include <SFML/Window/Clipboard.hpp>
#include <string>
#include <utility>

#include "resources/ResourceFiles.h"
#include "scene/ImageSet.h"
#include "scene/LibraryKeys.h"

namespace ostrelvale {

namespace {

// Where both characters stand until a level or a record places them.
sf::Vector2f FirstPlace() {
    const Level::Place start = LevelOf(LevelStart)->start;
    return {start.x, start.y};
}

}  // namespace

Scene::Scene(const ImageSet& images, std::ostream& trace, StatusLine& status,
             const NetSettings& net, const InputSettings& input, NetworkRun* run)
    : hero_(images[Picture::HeroSheet], HeroSheetGeometry.Frames(), HeroSheetGeometry.rows,
            FirstPlace()),
      companion_(images[Picture::CompanionSheet], CompanionSheetGeometry.Frames(),
                 CompanionSheetGeometry.rows, FirstPlace()),
      map_(std::make_unique<TileMap>()),
      input_(input),
      network_(net, run),
      trace_(trace),
      status_(status) {
    if (net.askAddress) prompt_.emplace(net.port);
    if (prompt_ && !net.lookUp.empty()) prompt_->LookUp(net.lookUp);
}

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

void Scene::EnableConsole(const ImageSet& images) {
    console_.Open(images[Picture::ConsoleBackground], images.Font());
}

void Scene::Update(sf::RenderTarget& target, EventQueue& events, const sf::FloatRect& viewport) {
    Arrivals news;
    if (step_ == Step::NewFrame) {
        BeginFrame(target, events, viewport);
        network_.HandleKey(keyInput_);  // may start a wait: the accept after S, a connect after C
        step_ = Step::Keys;
        news = PollNetwork();
    } else {
        // What came first is taken first: the player is heard only while the wait goes on.
        news = PollNetwork();
        if (news.waiting && EventReader::AsksToStop(events)) {
            network_.GiveUp();
            news = Arrivals{};
        }
        if (news.waiting && input_.CopyAsked(events)) CopyInvite();
    }
    if (news.waiting) return;
    // The frame that connects exchanges already; the exchange waits for the partner's record.
    if (step_ == Step::Keys && network_.IsConnected()) {
        network_.Exchange(hero_.MakeMessage());
        step_ = Step::Exchange;
        news = PollNetwork();
        if (news.waiting) return;
    }
    step_ = Step::NewFrame;
    Apply(news);
    if (std::exchange(shownAsItStood_, false)) target.clear(sf::Color::Black);
    DrawWithStatus(target, viewport);
}

Arrivals Scene::PollNetwork() {
    Arrivals news = network_.Poll();
    playout_.Add(std::move(news.records), Playout::Clock::now());
    return news;
}

void Scene::Apply(const Arrivals& news) {
    // A wait the player gave up stopped the copy, as A does: no record, no companion.
    if (!network_.IsConnected()) return playout_.Clear();
    if (news.reply) {
        // In lockstep nothing waits; at the partner's end its last records come first.
        for (const PositionMessage& record : playout_.All()) companion_.ApplyRecord(record, trace_);
        companion_.ApplyMessage(*news.reply, trace_);
        return;
    }
    for (const PositionMessage& record : playout_.Due()) companion_.ApplyRecord(record, trace_);
    if (const std::optional<sf::Vector2f> place = playout_.Place())
        companion_.SetPlace(place->x, place->y);
}

void Scene::BeginFrame(sf::RenderTarget& target, EventQueue& events,
                       const sf::FloatRect& viewport) {
    target.clear(sf::Color::Black);
    // The camera follows the place from before this frame's move: it trails by one step.
    const sf::Vector2f place = hero_.GetPlace();
    map_->Follow(place.x, place.y, trace_);
    Aim(target, viewport);
    input_.SetTyping(prompt_ && prompt_->Asks());
    input_.PollClose(events);
    input_.PollKey(events);
    input_.PollWalkKeys();
    keyInput_ = input_.KeyValue();
    HearTyping(events);
    hero_.Control(*map_, keyInput_);
    console_.Update(map_->Camera(), keyInput_);
}

void Scene::HearTyping(EventQueue& events) {
    const EventReader::Typing typing = input_.TakeTyping();
    if (typing.copy) CopyInvite();
    if (!prompt_ || !prompt_->Asks()) return;
    const bool pastes = typing.keys.find(EventReader::Typing::Paste) != std::string::npos;
    prompt_->Hear(typing, pastes ? sf::Clipboard::getString().toAnsiString() : "");
    if (const std::optional<AddressPrompt::Target> target = prompt_->Take()) {
        network_.JoinAt(target->address, target->port, target->name);
        // As if C were pressed next, and stayed the key: C tries again until the host is there.
        events.PressFirst(LibraryKeys::KeyOf(GameKeys::Join.code));
    }
}

void Scene::CopyInvite() {
    // Without the router's outer address there is no invite: the waiting line says so.
    const std::optional<std::string> invite = network_.Status().Invite();
    if (!invite) return;
    sf::Clipboard::setString(*invite);
    status_.Copied(StatusLine::Clock::now());
}

void Scene::Aim(sf::RenderTarget& target, const sf::FloatRect& viewport) const {
    sf::View camera = map_->Camera();
    camera.setViewport(viewport);
    target.setView(camera);
}

void Scene::ShowAsItStands(sf::RenderTarget& target, const sf::FloatRect& viewport) {
    target.clear(sf::Color::Black);
    DrawWithStatus(target, viewport);
    shownAsItStood_ = true;
}

void Scene::DrawWithStatus(sf::RenderTarget& target, const sf::FloatRect& viewport) {
    const auto now = StatusLine::Clock::now();
    status_.Follow(network_.Status(), now);
    if (prompt_ && prompt_->Asks()) {
        Facts facts;
        facts.address = prompt_->Text();
        status_.Ask(std::pair{prompt_->Says(), facts});
    } else {
        status_.Ask(std::nullopt);
    }
    status_.Update(now);
    Draw(target, viewport);
}

void Scene::Draw(sf::RenderTarget& target, const sf::FloatRect& viewport) const {
    // The viewport may have changed while the frame was held.
    Aim(target, viewport);
    map_->Draw(target);
    hero_.Draw(target);
    // A partner gone leaves no companion: its empty last record would place it in a corner.
    if (network_.IsConnected() && !network_.PartnerGone()) companion_.Draw(target);
    console_.Draw(target);
    status_.Draw(target, viewport);
}

}  // namespace ostrelvale
