// The falling group: a patch of grains in a tetromino shape that the player steers. Keeps
// the queue of upcoming groups and the hold slot, builds groups from the shape images and
// the palette, moves them down every frame, sideways and round on request, and releases
// their grains into the sand when they land.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/Config.h"
#include "game/GrainBox.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "services/BockGroupType.h"

class GameLogicMain;
class SandBlock;
class SandGrid;
class ConfigCtrl;
class StatisticsCtrl;
class AudioComponent;
struct SaveData;

// A shape: its image and the image's pixels, [column from the left][row from the top].
struct BockTypeItem {
    engine::Image image;
    std::vector<std::vector<engine::Color>> pixelColors;
};


class SandGroupCtrl : public engine::Component {
public:
    // Lends its palette to the game loop's sand context.
    SandGroupCtrl(GameLogicMain& logic, ConfigCtrl& config);

    std::vector<BockTypeItem> BockItems;
    engine::Image imagePalette;
    std::vector<std::vector<engine::Color>> pixelPalette;  // [shade][colour]
    std::optional<GrainBox> sandChild;
    SandGrid* sandGrid = nullptr;
    Config::GroupTYPE groupType = Config::GroupTYPE::i;
    // The next groups, soonest first. A vector: taking the first of three moves two records,
    // and unlike a deque it never goes back to the heap for a new block.
    std::vector<BockGroupType> groupQue;
    std::optional<BockGroupType> curGroup;
    std::optional<BockGroupType> holdGroup;
    bool newHold = false;
    bool isGuided = false;
    int32_t ColorNum = 3;
    int32_t offx = 0;
    int32_t offy = 0;
    double speed = 50;
    double normalSpeed = 27;
    double highSpeed = 60;
    double matchSpeed = 39;
    double maxSpeed = 75;
    double dtTime = 0;
    bool beyondLeft = false;
    bool beyondRight = false;
    bool newCreate = false;
    float matchSpeedLastTime = 0;

    StatisticsCtrl* statisticsCtrl = nullptr;
    AudioComponent* audio = nullptr;

    void Start() override;

    // The palette colour of a shade (0 to 3) and a sand colour; opaque white outside it.
    engine::Color PaletteColor(int shade, Config::ColorTYPE color) const;

    BockGroupType CreateNewGroupType();
    void Reset();
    void SetGuide();
    void ResetWithSaveData(const SaveData& data);
    void ResetReborn();
    void SetBeginSpeed();
    void CreateNewGroupByType(int32_t toffx, int32_t toffy);
    void UpdatePos();
    void GroupMoveBy(engine::Vec3 v);
    bool RotateGroup(bool playAudio);
    bool RotateGroup(int32_t offset);
    bool CheckRotate(int32_t offset) const;
    bool CheckRotate(int32_t w, int32_t h, int32_t offset) const;
    void ApplyRotate(int32_t offset, bool playAudio);
    void HoldGroup();
    bool CheckHold(const BockGroupType& record, int32_t offset) const;
    void ApplyHold(const BockGroupType& record, int32_t offset);
    int32_t GetDoneHeight() const;
    void GroupDoneImmediately(int32_t doneHeight);
    void GroupDone();
    void SetNormalSpeed() { speed = normalSpeed; }
    void SetHighSpeed() { speed = highSpeed; }
    void MatchSpeedDown();

    // Loads the seven shape images and the palette (done by whoever builds the scene).
    bool LoadImages(const std::vector<engine::Image>& shapes, const engine::Image& palette);

private:
    // Calls f(grain) for every grain of the falling group, column by column from the left
    // (or from the right), bottom up within a column.
    template <class F>
    void ForEachGrain(bool fromRight, F f) const;
    void BuildGroup(const BockGroupType& record, int32_t toffx, int32_t toffy);
    bool IsGroupPaused() const;
    // A quarter turn at the first offset with room, whatever the pause.
    bool TurnWhereThereIsRoom(bool playAudio);
    bool LandIfCut();
    bool IsZen() const;
    void TakeSpeedsFromConfig();
    engine::Routine ClearNewCreate();
    void PlayAudio(const char* path);

    GameLogicMain& logic_;
    engine::RoutineHandle newCreateCor_;
    ConfigCtrl& config_;
};
