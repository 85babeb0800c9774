// Item skills: one-shot tools the player drags from the game screen onto the sand. While a
// skill is aimed the game and the touch input are paused, the grains it would hit are
// highlighted under the finger, and on release it acts on them: four bombs of different
// shapes and a colour bomb destroy grains, the colour changes recolour them. The game
// screen's skill slot starts the aim (PickSkill) and ends it (ApplySkill or PickCancel).
//
// Only settled grains are ever hit: the falling group is never touched by a skill.
#pragma once

#include <cstdint>

#include "game/Config.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class GameLogicMain;
class GameInputDeal;
class StatisticsCtrl;
class AudioComponent;
class AccountSDK;
class SandBlock;
struct SandContext;
struct SkillAim;
struct SkillShape;

class ItemSkillCtrl : public engine::Component {
public:
    // Siblings, set by whoever builds the scene.
    GameLogicMain* logic = nullptr;
    GameInputDeal* gameInputDeal = nullptr;
    StatisticsCtrl* statisticsCtrl = nullptr;
    AudioComponent* audio = nullptr;
    AccountSDK* accountSdk = nullptr;

    bool bePickSkill = false;  // a skill is being aimed
    bool bePickCancel =
        false;          // the aim is cancelled (over the cancel button, or it found nothing)
    int32_t lastX = 0;  // target cell of the last preview, kept between aims
    int32_t lastY = 0;
    Config::SkillType type = Config::SkillType::None;

    // After every Update and before the UI's touch handlers: the finger over the well.
    void LateUpdate() override;

    void PickSkill(Config::SkillType skill);
    void PickCancel();
    // Ends the aim; unless it was cancelled, the item of skill-bag entry `index` is used up.
    void ApplySkill(int32_t index);

    // The skill at world point (x, y): preview and effect.
    void PickItem(float x, float y);
    void ApplyItem(float x, float y);

    // One touch event in screen pixels.
    void HandleTouchMove(engine::Vec2 position);
    void HandleTouchEnd(engine::Vec2 position);

    void PickCircleBoom(float x, float y);
    void PickHorizontalBoom(float x, float y);
    void PickPortraitBoom(float x, float y);
    void PickBlockBoom(float x, float y);
    void PickColorBoom(float x, float y);
    void PickCircleChange(float x, float y, Config::ColorTYPE colour);

    void ApplyCircleBoom(float x, float y);
    void ApplyHorizontalBoom(float x, float y);
    void ApplyPortraitBoom(float x, float y);
    void ApplyBlockBoom(float x, float y);
    void ApplyColorBoom(float x, float y);
    void ApplyCircleChange(float x, float y, Config::ColorTYPE colour);

private:
    struct Cell {
        int32_t x, y;
    };
    static Cell TargetCell(float x, float y);
    SandContext& sand() const;
    // The settled grain a block or colour bomb aims at, or null when the cell is outside the
    // visible well, empty or part of the falling group.
    SandBlock* TargetGrain(Cell target) const;
    // Calls f(grain) for every settled grain, column by column from the left, bottom up.
    template <class F>
    void ForEachSettled(F f) const;
    void ReturnAllPickColor();
    // The preview and the use of a skill, both read from its shape (ItemSkillCtrl.cpp);
    // `colour` is the colour a colour change paints.
    void Preview(const SkillShape& shape, Cell target, Config::ColorTYPE colour = {});
    void Use(const SkillShape& shape, Cell target, Config::ColorTYPE colour = {});
    // Gives every settled grain the shape hits its effect; returns how many were hit.
    int32_t HitAll(const SkillShape& shape, const SkillAim& aim);
    void Applied(const SkillShape& shape);
    engine::Vec3 ScreenToWorld(engine::Vec2 position) const;
};
