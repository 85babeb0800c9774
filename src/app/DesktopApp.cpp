#include "app/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/GameWorld.h"
#include "app/ToolArgs.h"
#include "app/WellView.h"
#include "game/GameInputDeal.h"
#include "game/GameLogicMain.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/audio/System.h"
#include "platform/engine/Renderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/net/HttpClient.h"
#include "services/CameraFit.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/TextInput.h"
#include "ui/UIManager.h"
#include "ui/UI_GameView.h"
#include "ui/UI_GuideView.h"
#include "ui/UI_PauseView.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMaxStep = 0.1f;       // a stall never becomes one huge game step
constexpr float kRepeatDelay = 0.18f;  // held Left/Right: first repeat, then every kRepeatGap
constexpr float kRepeatGap = 0.05f;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Work posted from another thread wakes the loop from its sleep (SDL_PushEvent may be
// called from any thread).
void WakeLoop() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

// A sleep of `seconds` in whole milliseconds, rounded up so that the loop does not wake
// just before a timer and spin, and never longer than FrameGate::kIdleWaitMs.
int SleepMs(double seconds) {
    if (seconds * 1000 >= FrameGate::kIdleWaitMs) return FrameGate::kIdleWaitMs;
    return std::max(1, static_cast<int>(std::ceil(seconds * 1000)));
}

}  // namespace

DesktopApp::DesktopApp(GameWorld& world, engine::Renderer& renderer)
    : world_(world), renderer_(renderer), view_(world) {
    world_.scene.SetRealtimeClock(SteadySeconds);
    engine::MainThread::SetWakeHook(WakeLoop);
}

DesktopApp::~DesktopApp() {
    engine::MainThread::SetWakeHook({});
    world_.scene.SetRealtimeClock({});
}

bool DesktopApp::Playing() const { return world_.logic->IsGameRun() && !world_.ui.focusedInput(); }

double DesktopApp::WaitBeforeFrame() {
    // A finger down or a key held needs frames whatever the game does.
    const bool held = fingerDown_ || heldDir_ != 0;
    const bool saver = FrameGate::BatterySaver(world_);
    const FrameGate::Need need = held ? FrameGate::Need{0, saver} : FrameGate::NeedOf(world_, saver);
    return gate_.WaitBeforeFrame(need, changed_, SteadySeconds());
}

engine::Rect DesktopApp::AdArea() const {
    return {0, 0, static_cast<float>(renderer_.width()), static_cast<float>(renderer_.height())};
}

void DesktopApp::Touch(const engine::Touch& touch) {
    if (world_.adSdk && world_.adSdk->HandleTouch(touch, AdArea())) return;
    world_.scene.input().Inject(touch);
}

void DesktopApp::SyncScreenSize() {
    engine::Camera& cam = world_.scene.camera();
    cam.screenWidth = renderer_.width();
    cam.screenHeight = renderer_.height();
}

// Escape works the pause button of the game screen, and Continue of the pause menu. The
// tutorial's guide lies over the game screen and lets its buttons be used, so it counts as
// the game screen here.
void DesktopApp::TogglePause() {
    using namespace MainUI;
    const std::vector<uikit::Window*> windows = world_.ui.root().windows();
    const uikit::Window* top = windows.empty() ? nullptr : windows.back();
    UI_GameView* game = UIManager::Get<UI_GameView>();
    UI_GuideView* guide = UIManager::Get<UI_GuideView>();
    UI_PauseView* pause = UIManager::Get<UI_PauseView>();
    const bool overGame =
        game && (top == game->window || (guide && top == guide->window && game->IsShowing()));
    if (overGame && world_.logic->IsGameRun()) game->ButtonPause_CallBack();
    else if (pause && top == pause->window) pause->ButtonContinue_CallBack();
}

void DesktopApp::MoveGroup(int dir) {
    if (Playing()) world_.input->MoveGroup(static_cast<float>(2 * dir));
}

void DesktopApp::OnKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode k = key.keysym.sym;
    // The player is watching a video: the game's keys wait (a key let go still ends).
    if (down && world_.adSdk && world_.adSdk->video().showing()) return;
    // While a text field has the focus the keys are typing.
    if (world_.ui.focusedInput()) {
        if (down && k == SDLK_BACKSPACE) world_.ui.OnKey(uikit::Key::Backspace);
        if (down && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) world_.ui.OnKey(uikit::Key::Enter);
        if (down && k == SDLK_ESCAPE) world_.ui.OnKey(uikit::Key::Escape);
        return;
    }
    if (k == SDLK_LEFT || k == SDLK_RIGHT) {
        const int dir = k == SDLK_LEFT ? -1 : 1;
        if (down && !key.repeat) {
            MoveGroup(dir);
            heldDir_ = dir;
            repeatIn_ = kRepeatDelay;
        } else if (!down && heldDir_ == dir) {
            heldDir_ = 0;
        }
        return;
    }
    if (k == SDLK_DOWN) {
        if (key.repeat) return;
        // Let go, the key ends only a fast fall it began, so a tutorial step's standing
        // group keeps standing.
        if (down) {
            fastHeld_ = Playing() && world_.input->SpeedUp();
        } else {
            if (fastHeld_) world_.input->SpeedUpEnd();
            fastHeld_ = false;
        }
        return;
    }
    if (!down || key.repeat) return;
    switch (k) {
        case SDLK_UP:
            if (Playing()) world_.input->RotateGroup();
            break;
        case SDLK_SPACE:
            // The drop button's command: the spawn wait is cut short and the group falls
            // at full speed, with the drop sound.
            if (Playing()) world_.input->quickDown();
            break;
        case SDLK_c:
            if (Playing()) world_.input->HoldGroup();
            break;
        case SDLK_ESCAPE:
            TogglePause();
            break;
        default:
            break;
    }
}

void DesktopApp::RepeatMoves(float dt) {
    if (heldDir_ == 0) return;
    repeatIn_ -= dt;
    while (repeatIn_ <= 0) {
        MoveGroup(heldDir_);
        repeatIn_ += kRepeatGap;
    }
}

// Window pixels (y down) to a touch in output pixels with y up from the bottom, the space
// of the camera's screen.
void DesktopApp::OnMouse(float x, float y, engine::TouchPhase phase) {
    const engine::Vec2 out = renderer_.WindowToOutput({x, y});
    const engine::Vec2 pos{out.x, static_cast<float>(renderer_.height()) - out.y};
    if (phase == engine::TouchPhase::Began) {
        fingerDown_ = true;
        fingerMoved_ = false;
        fingerPos_ = pos;
        Touch({0, engine::TouchPhase::Began, pos});
    } else if (phase == engine::TouchPhase::Moved && fingerDown_) {
        fingerMoved_ = true;
        fingerPos_ = pos;
    } else if (phase == engine::TouchPhase::Ended && fingerDown_) {
        fingerDown_ = false;
        if (fingerMoved_) Touch({0, engine::TouchPhase::Moved, fingerPos_});
        fingerMoved_ = false;
        Touch({0, engine::TouchPhase::Ended, pos});
    }
}

bool DesktopApp::HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        changed_ = true;
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                OnKey(e.key, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                world_.ui.OnTextInput(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    OnMouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                            e.type == SDL_MOUSEBUTTONDOWN ? engine::TouchPhase::Began
                                                          : engine::TouchPhase::Ended);
                break;
            case SDL_MOUSEMOTION:
                OnMouse(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                        engine::TouchPhase::Moved);
                break;
            case SDL_WINDOWEVENT:  // EXPOSED among them: drawn again, as any event is
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_.RefreshSize()) {
                    SyncScreenSize();
                    world_.cameraFit->Fit();
                }
                break;
            default:
                break;
        }
    }
    return !engine::Application::QuitRequested();
}

int DesktopApp::Run() {
    if (!StartUp()) return 1;
    return Loop();
}

bool DesktopApp::StartUp() {
    SyncScreenSize();
    world_.waitForAdEvents = false;  // ad events arrive whenever the network sends them
    world_.scene.SetRenderer([this] {
        if (!drawStep_) return;
        view_.Prepare();
        view_.Draw(renderer_);
        world_.ui.Draw(renderer_);  // the screens over the world
        if (world_.adSdk) world_.adSdk->Draw(renderer_, AdArea());  // over the game and its UI
        renderer_.Present();
    });
    // Start-up: every component starts, the item table and the UI load, and the splash
    // screen runs the login on to the naming screen or the main menu.
    if (!world_.StartUp()) {
        std::fprintf(stderr, "sandwell: %s\n", world_.startupError().c_str());
        world_.scene.SetRenderer({});
        return false;
    }
    return true;
}

int DesktopApp::Loop() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (HandleEvents()) {
        // A game at rest sleeps until input or its next timer instead of being drawn 60
        // times a second; time asleep is real time but no game time.
        if (const double wait = WaitBeforeFrame(); wait > 0) {
            SDL_WaitEventTimeout(nullptr, SleepMs(wait));
            last = SDL_GetPerformanceCounter();
            continue;
        }
        changed_ = false;
        ++framesDrawn_;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt =
            std::min(static_cast<float>(static_cast<double>(now - last) / freq), kMaxStep);
        last = now;
        const int steps = gate_.steps();
        for (int i = 0; i < steps; ++i) {
            drawStep_ = i + 1 == steps;
            // One finger still down and not moved this step reports itself as stationary.
            if (fingerDown_) {
                Touch({0, fingerMoved_ ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary, fingerPos_});
                fingerMoved_ = false;
            }
            RepeatMoves(dt / static_cast<float>(steps));
            world_.Step(dt / static_cast<float>(steps));  // the audio component advances the sound device inside
        }
        // Vsync paces the loop; where it is missing, sleep out the rest of the 60 Hz frame.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < kFrame - 0.002) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
    }
    world_.scene.SetRenderer({});
    return 0;
}

namespace {

constexpr const char* kDesktopUsage = "usage: sandwell [--data-dir DIR] [--server URL|embedded [--server-ca FILE]]";
// The server the window plays against, kept from one run to the next; "embedded" forgets it.
constexpr const char* kServerUrlKey = "serverUrl";
constexpr const char* kServerCaKey = "serverCa";
constexpr const char* kEmbedded = "embedded";

// The service this run uses: --server (kept for the next runs), else the kept one, else the
// embedded service.
OnlineOptions ChooseService(GameWorld& world, const ToolArgs& opts) {
    if (auto url = opts.Get("--server")) {
        if (*url == kEmbedded) {
            world.prefs.DeleteKey(kServerUrlKey);
            world.prefs.DeleteKey(kServerCaKey);
        } else {
            world.prefs.SetString(kServerUrlKey, *url);
            world.prefs.SetString(kServerCaKey, opts.Get("--server-ca").value_or(""));
        }
    }
    OnlineOptions online{world.dataDir(), world.dataDir()};
    online.serverUrl = world.prefs.GetString(kServerUrlKey);
    online.serverCa = world.prefs.GetString(kServerCaKey);
    if (!online.serverUrl.empty()) engine::Log::Info("the game plays against the server " + online.serverUrl);
    return online;
}

// A --server URL the game cannot use is a usage error, before anything opens.
bool CheckServerFlags(const ToolArgs& opts) {
    const auto url = opts.Get("--server");
    if (!url && opts.Get("--server-ca")) {
        std::fprintf(stderr, "sandwell: --server-ca goes with --server\n%s\n", kDesktopUsage);
        return false;
    }
    std::string why;
    if (url && *url != kEmbedded && !net::ServerUrl::Parse(*url, why)) {
        std::fprintf(stderr, "sandwell: --server %s: %s\n%s\n", Quoted(*url).c_str(), why.c_str(), kDesktopUsage);
        return false;
    }
    return true;
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args) {
    const ToolArgs opts = ToolArgs::Parse(args, {"--data-dir", "--server", "--server-ca"});
    if (opts.help) {
        std::printf("%s\n\nThe game in a window; see the README for the keys. --server URL plays against a\n"
                    "`sandwell server`, and is kept for the next runs (--server embedded goes back to the\n"
                    "game's own service); https checks the server's certificate, against --server-ca FILE\n"
                    "if given.\n",
                    kDesktopUsage);
        return 0;
    }
    if (!opts.error.empty()) {
        std::fprintf(stderr, "sandwell: %s\n%s\n", opts.error.c_str(), kDesktopUsage);
        return 2;
    }
    if (!CheckServerFlags(opts)) return 2;
    // The data folder first: a second window on it (or a play tool holding it) is named, and
    // no window opens.
    engine::DataFolderLock lock;
    GameWorldOptions worldOptions;
    std::string lockError;
    worldOptions.dataDir =
        engine::Application::ClaimDataDir(opts.Get("--data-dir").value_or(""), "sandwell", lock, lockError);
    if (worldOptions.dataDir.empty()) {
        std::fprintf(stderr, "sandwell: %s\n", lockError.c_str());
        return 1;
    }
    engine::RendererOptions options;
    options.backend = engine::RenderBackend::Window;
    options.aspect = 1080.0f / 2340.0f;  // the phone's shape, whatever the window's
    std::string error;
    const std::unique_ptr<engine::Renderer> renderer = engine::Renderer::Create(options, &error);
    if (!renderer) {
        std::fprintf(stderr,
                     "sandwell: no display could be opened (%s); `sandwell play` runs the game "
                     "headless\n",
                     error.c_str());
        return 1;
    }
    GameWorld world(worldOptions);
    if (!world.ok()) {
        std::fprintf(stderr, "sandwell: %s\n", world.error().c_str());
        return 1;
    }
    world.ConnectOnline(ChooseService(world, opts));
    world.AskStoreSignIn();  // the player signs in to the store at the first run
    // Sound and rumble for the window only: the headless tools stay silent. Either falls
    // back to nothing by itself where no device opens.
    audio::System::Main().OpenDevice();
    haptics::Haptics::Main().OpenDevice();
    int rc;
    {
        DesktopApp app(world, *renderer);
        rc = app.Run();
    }
    audio::System::Main().CloseDevice();
    haptics::Haptics::Main().CloseDevice();
    return rc;
}
