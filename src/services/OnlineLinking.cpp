/*
 * Joins the online code to the services through pointers and callbacks instead of copies. The
 * links carry the addresses of the config's and the game root's own fields, so both objects must
 * outlive them, and a later change of a value is seen through the link. The callbacks turn a
 * video's progress into a volume change or an event on the bus.
 */
#include "services/OnlineLinking.h"

#include "online/AnyThingSDK.h"
#include "services/AudioComponent.h"
#include "services/ConfigCtrl.h"
#include "services/DailyLevelValue.h"
#include "services/GameRoot.h"
#include "services/NotificationCenter.h"

GameLinks OnlineLinking::Of(ConfigCtrl* config, const GameRoot* root) {
    GameLinks links;
    if (config) {
        ConfigCtrl& c = *config;
        links.tuning = {
            .versionConfig = &c.versionConfig,
            .versionCode = &c.versionCode,
            .DownLoadURL = &c.DownLoadURL,
            .addSpeed = &c.addSpeed,
            .beginSpeed = &c.beginSpeed,
            .highSpeed = &c.highSpeed,
            .zenSpeed = &c.zenSpeed,
            .maxSpeed = &c.maxSpeed,
            .beginToHighMatchNumer = &c.beginToHighMatchNumer,
            .scorePowNum = &c.scorePowNum,
            .zenUnlock = &c.zenUnlock,
            .sandBeginSpeed = &c.sandBeginSpeed,
            .sandMaxSpeed = &c.sandMaxSpeed,
            .matchSpeed = &c.matchSpeed,
            .matchSpeedTime = &c.matchSpeedTime,
        };
    }
    if (root) {
        links.version = &root->version;
        links.channel = &root->channel;
    }
    // Set even when both arguments are null, as it needs no object.
    links.readDailyLevel = DailyLevelValue::Decode;
    return links;
}

void OnlineLinking::Connect(AnyThingSDK& ads, AudioComponent* audio, const ConfigCtrl* config) {
    // The volume is read at each call, so unmuting picks up the current bgmVolume, or 1.0 without
    // a config.
    ads.muteMusic = [audio, config](bool muted) {
        if (audio) audio->SetBGMVolume(muted ? 0.0f : config ? config->bgmVolume : 1.0f);
    };
    ads.videoLoaded = [] { NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EADLoad); };
    ads.videoRewarded = [] { NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EADReward); };
}
