// Builds the starting sand of a game: the guide level, the built-in daily level (one of three
// images with today's month and day stamped in), the backend's daily level data (two cells per
// byte) and a saved game's level snapshot (one cell per byte). The builders only add grains;
// clearing the well before a game belongs to the game loop.
//
// Input that does not fit the formats or the well is refused as a whole: one log line names
// the fault and no grain is created.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "services/StaticCell.h"

class AccountSDK;
class GameLogicMain;

class SandLevelCtrl : public engine::Component {
public:
    // Colours indexed [x][r]: x the column from the left, r the row from the top.
    using PixelGrid = std::vector<std::vector<engine::Color>>;

    // Set by whoever builds the scene.
    GameLogicMain* logic = nullptr;
    AccountSDK* accountSdk = nullptr;

    std::vector<engine::Image> imageLevel;  // the built-in daily levels; three are used
    engine::Image imageDataNum;             // the digits 0 to 9 side by side
    engine::Image imageGuide;
    PixelGrid pixelColors;  // the built-in daily level being built, after stamping
    PixelGrid pixelColorsDataNum;
    PixelGrid pixelColorsDataGuide;

    // Takes the level images and reads the digit strip and the guide image. False (with a
    // log line) when an image cannot serve: fewer than three daily images, a level image
    // larger than the well, or a digit strip whose width is not a positive multiple of 10.
    bool LoadImages(std::vector<engine::Image> levels, engine::Image digits, engine::Image guide);

    // Fills a new pixel grid of the image's width × height, top row first.
    static void ReadImagePixels(const engine::Image& image, PixelGrid& pixels);

    // Each returns false (and builds nothing) when its input is refused.
    bool CreateGuideLevel();
    bool CreateNewLevel();
    bool CreateLevelFromServer(const std::vector<uint8_t>& levelData);
    bool CreateLevelFromSave(const std::vector<uint8_t>& levelData);
    // The Static grains a saved game kept beside its snapshot, each with its own colour, into
    // cells the snapshot left empty.
    bool CreateStaticFromSave(const std::vector<StaticCell>& cells);

    // What is wrong with a level snapshot; empty when it is sound.
    static std::string SnapshotFault(const std::vector<uint8_t>& levelData);
    // What is wrong with a saved game's Static cells over the current well; empty when sound.
    std::string StaticCellsFault(const std::vector<StaticCell>& cells) const;

    // The built-in daily image of a day of the year (1 to 366).
    static size_t LevelImageIndex(int dayOfYear) { return static_cast<size_t>(dayOfYear % 3); }

private:
    const std::vector<std::vector<engine::Color>>* Palette(const char* caller) const;
    // Stamps the month and day glyphs over the four digit markers of pixelColors.
    void StampDigits(int month, int day);
    void StampGlyph(int x, int r, int digit);
    bool GrainsFromPixels(const PixelGrid& pixels, const char* caller);
    void AddGrain(int32_t x, int32_t y, int type, engine::Color c);
};
