#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/Ground.h"
#include "common/MoveState.h"
#include "common/PositionMessage.h"

namespace ostrelvale {

// The keyboard's movement state, shared by whichever hero is controlled. It lives for the
// whole run, so a hero walking through a door keeps walking on the next level. Tests set it
// to 0 to start from the program's initial state.
extern MoveState CurrentMoveState;

// A walker drawn from a sprite sheet of equal frames in four rows (right, left, down, up),
// each row's column 0 the standing picture. A value type: copies share the sheet texture.
class Character {
public:
    // Collision box: its size around the place, which the probes of a step read.
    struct Box {
        float width, height;
    };

    Character() = default;
    // Stands at the place, showing the first frame, with no state.
    Character(const sf::Texture& sheet, std::int32_t frameCount, std::int32_t rowCount,
              sf::Vector2f place = {});

    void ShowFrame(std::int32_t row, std::int32_t column);
    void AnimateRow(std::int32_t row);
    void ApplyState(MoveState state);
    void RefreshFrame();
    void MoveBy(const Ground& ground, float dx, float dy);
    void SetPlace(float x, float y);
    sf::Vector2f GetPlace() const { return place_; }
    void Draw(sf::RenderTarget& target) const;

    // Keyboard movement: the transition table, one step, then the matching frame.
    void Control(const Ground& ground, std::int32_t keyInput);
    void Step(const Ground& ground, MoveState state);

    // The position record exchanged with the other copy of the game. Applying a reply applies
    // the records it holds in order (PositionMessage::ReadReceive): one, unless the reply is
    // whole records run together. Each sets the place and the state, and writes its state field to
    // trace as one line whenever the state changes, unprintable bytes escaped (EscapeUnprintable);
    // a line the stream fails to take is dropped and never throws. Nothing is kept between replies.
    std::string MakeMessage() const;
    void ApplyMessage(const std::string& reply, std::ostream& trace);
    // One record, as each of a reply's.
    void ApplyRecord(const PositionMessage& record, std::ostream& trace);

    MoveState State() const { return moveState_; }
    const sf::Sprite& Sprite() const { return sprite_; }
    std::int32_t FramesPerRow() const { return framesPerRow_; }
    std::int32_t AnimationCounter() const { return animationCounter_; }
    std::int32_t CurrentRow() const { return currentRow_; }
    sf::Vector2i FrameSize() const { return {frameWidth_, frameHeight_}; }

private:
    sf::Sprite sprite_;
    std::int32_t rowCount_ = 0;
    std::int32_t currentRow_ = 0;
    std::int32_t framesPerRow_ = 0;
    std::int32_t animationCounter_ = 0;
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
    Box box_{0.f, 0.f};
    sf::Vector2f place_{0.f, 0.f};
    MoveState moveState_ = 0;
};

}  // namespace ostrelvale
