#pragma once

// The bare loops' frame: what the window library alone needs to show the home picture and one
// hero sprite walking the scripted walk, through a view that follows it as the game's camera
// does. The least a frame of the game can cost.

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <string>

#include "HomeWalk.h"
#include "common/ViewSize.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"

namespace ostrelvale::bench {

class BareHomeWalk {
public:
    // Loads the home picture and the hero's sheet from the folder of this run; returns the path
    // of one that did not load, or an empty string.
    std::string Load() {
        const ResourceFolder folder = ResourceFolder::OfThisRun();
        const std::string picturePath = folder.PathOf(FileOf(Home.picture));
        const std::string sheetPath = folder.PathOf(FileOf(Picture::HeroSheet));
        if (!picture_.loadFromFile(picturePath)) return picturePath;
        if (!sheet_.loadFromFile(sheetPath)) return sheetPath;
        ground_.setTexture(picture_, true);
        // One frame of the sheet.
        const sf::Vector2u sheetSize = sheet_.getSize();
        const int frameWidth =
            static_cast<int>(sheetSize.x / static_cast<unsigned>(HeroSheetGeometry.framesPerRow));
        const int frameHeight =
            static_cast<int>(sheetSize.y / static_cast<unsigned>(HeroSheetGeometry.rows));
        walker_.setTexture(sheet_);
        walker_.setTextureRect(sf::IntRect(0, 0, frameWidth, frameHeight));
        walker_.setOrigin(static_cast<float>(frameWidth / 2), static_cast<float>(frameHeight / 2));
        return {};
    }

    // Reads the window's events, moves the sprite one step of the walk at that frame, draws
    // and shows the frame.
    void Frame(sf::RenderWindow& window, int frame) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        x_ += StepLength * static_cast<float>(Direction(frame));
        view_.setCenter(std::clamp(x_, CameraMinX, CameraMaxX), Home.start.y);
        window.setView(view_);
        window.clear(sf::Color::Black);
        window.draw(ground_);
        walker_.setPosition(x_, Home.start.y);
        window.draw(walker_);
        window.display();
    }

    float X() const { return x_; }
    sf::View& View() { return view_; }

private:
    sf::Texture picture_, sheet_;
    sf::Sprite ground_, walker_;
    sf::View view_{
        sf::FloatRect(0.f, 0.f, static_cast<float>(ViewWidth), static_cast<float>(ViewHeight))};
    float x_ = Home.start.x;
};

}  // namespace ostrelvale::bench
