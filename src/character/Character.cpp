#include "character/Character.h"

#include <algorithm>

#include "common/KeyCodes.h"
#include "common/PositionMessage.h"

namespace ostrelvale {

MoveState CurrentMoveState = 0;

namespace {

// The left probe sits a fixed distance left of the place, not half the box width.
constexpr float LeftProbe = 5.f;

// The keyboard walk in each direction: the arrow, the states it walks and stands in, and one
// step. Control and Step both read it.
struct Direction {
    std::int32_t key;
    MoveState walking;
    MoveState standing;
    float dx;
    float dy;
};
constexpr Direction Directions[] = {
    {KeyRight, WalkRight, StandRight, StepLength, 0.f},
    {KeyLeft, WalkLeft, StandLeft, -StepLength, 0.f},
    {KeyDown, WalkDown, StandDown, 0.f, StepLength},
    {KeyUp, WalkUp, StandUp, 0.f, -StepLength},
};

bool IsWalking(MoveState state) {
    return state >= WalkRight && state <= WalkUp;
}
bool IsStanding(MoveState state) {
    return state >= StandRight && state <= StandUp;
}

// Sheet row shown for a walking or standing state: right, left, down, up.
std::int32_t RowOf(MoveState state) {
    return IsWalking(state) ? state - WalkRight : state - StandRight;
}

}  // namespace

Character::Character(const sf::Texture& sheet, std::int32_t frameCount, std::int32_t rowCount,
                     sf::Vector2f place)
    : sprite_(sheet),
      // A sheet needs at least one row and one frame per row; never divide by zero.
      rowCount_(std::max(rowCount, 1)),
      framesPerRow_(std::max(frameCount / rowCount_, 1)),
      box_{12.f, 12.f},
      place_(place) {
    const sf::IntRect whole = sprite_.getTextureRect();
    frameWidth_ = whole.width / framesPerRow_;
    frameHeight_ = whole.height / rowCount_;
    sprite_.setOrigin(static_cast<float>(frameWidth_ / 2), static_cast<float>(frameHeight_ / 2));
    sprite_.setPosition(place_);
    ShowFrame(0, 0);
}

void Character::ShowFrame(std::int32_t row, std::int32_t column) {
    sprite_.setTextureRect(
        sf::IntRect(column * frameWidth_, row * frameHeight_, frameWidth_, frameHeight_));
}

void Character::AnimateRow(std::int32_t row) {
    std::int32_t column = 0;
    if (row == currentRow_) {
        // Each picture of the cycle stays for two calls.
        animationCounter_ = (animationCounter_ + 1) % (2 * std::max(framesPerRow_, 1));
        column = animationCounter_ / 2;
    } else {
        currentRow_ = row;
        animationCounter_ = 0;
    }
    ShowFrame(row, column);
}

void Character::ApplyState(MoveState state) {
    if (!IsWalking(state) && !IsStanding(state)) return;
    moveState_ = state;
    RefreshFrame();
}

void Character::RefreshFrame() {
    if (IsWalking(moveState_)) AnimateRow(RowOf(moveState_));
    if (IsStanding(moveState_)) ShowFrame(RowOf(moveState_), 0);
}

void Character::MoveBy(const Ground& ground, float dx, float dy) {
    const float nx = place_.x + dx;
    const float ny = place_.y + dy;
    const float w = box_.width;
    const float h = box_.height;
    // Probes level with the new place and below it; the upper half of the sprite may overlap.
    if (!ground.IsWalkable(nx - LeftProbe, ny) || !ground.IsWalkable(nx + w * 0.5f, ny) ||
        !ground.IsWalkable(nx, ny) || !ground.IsWalkable(nx, ny + h - 1.f))
        return;
    if (!(nx - w * 0.5f > 0.f) || !(ny - h * 0.5f > 0.f)) return;
    SetPlace(nx, ny);
}

void Character::SetPlace(float x, float y) {
    place_ = {x, y};
    sprite_.setPosition(place_);
}

void Character::Draw(sf::RenderTarget& target) const {
    target.draw(sprite_);
}

void Character::Control(const Ground& ground, std::int32_t keyInput) {
    for (const Direction& direction : Directions) {
        // A press walks; a release stands only when it ends this character's own walk.
        if (keyInput == direction.key) CurrentMoveState = direction.walking;
        if (keyInput == -direction.key && moveState_ == direction.walking)
            CurrentMoveState = direction.standing;
    }
    Step(ground, CurrentMoveState);
    ApplyState(CurrentMoveState);
}

void Character::Step(const Ground& ground, MoveState state) {
    for (const Direction& direction : Directions)
        if (state == direction.walking) MoveBy(ground, direction.dx, direction.dy);
}

std::string Character::MakeMessage() const {
    return PositionMessage::Format(place_.x, place_.y, moveState_);
}

void Character::ApplyMessage(const std::string& reply, std::ostream& trace) {
    for (const PositionMessage& record : PositionMessage::ReadReceive(reply))
        ApplyRecord(record, trace);
}

void Character::ApplyRecord(const PositionMessage& record, std::ostream& trace) {
    SetPlace(static_cast<float>(record.x), static_cast<float>(record.y));
    if (moveState_ != record.state) {
        // One line per record whatever the peer sent, plain ASCII for the terminal.
        trace << EscapeUnprintable(record.stateText) << std::endl;
        // A line that could not be written (standard output a closed pipe, a full disk) is
        // dropped; the stream is made good again so the next line is tried.
        trace.clear();
    }
    moveState_ = record.state;
    RefreshFrame();
}

}  // namespace ostrelvale
