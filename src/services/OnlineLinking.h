// What the online code, which sits below the services, fills in and reads of them and tells
// them: the tuning values and the build for the account facade; the music and the video
// events for the rewarded videos. The scene's builder links them once.
#pragma once

#include "online/GameLinks.h"

class AnyThingSDK;
class AudioComponent;
class ConfigCtrl;
class GameRoot;

class OnlineLinking {
public:
    // The links of the account facade; null parts stay unlinked.
    static GameLinks Of(ConfigCtrl* config, const GameRoot* root);
    // The video component's music and events: the music silent while a video plays, the
    // ad events posted on the event bus.
    static void Connect(AnyThingSDK& ads, AudioComponent* audio, const ConfigCtrl* config);
};
