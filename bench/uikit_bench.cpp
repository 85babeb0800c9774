// Cost of the UI toolkit per frame and at start-up, on a package made here (about 30
// components, 22 pictures):
//
// The frame benchmarks run a fixed number of frames: every frame is also rasterised by the
// software renderer (outside the timing), which takes far longer than the frame itself.
//
// BM_UiFrameIdle: a full-screen component of 60 elements (texts, buttons, pictures, a virtual
// list, a progress bar) with a modal dialog over it, and a finger resting and moving on the
// dialog. One frame: dispatching the touch, laying out what changed, submitting the UI's draw
// calls. The software rasteriser's work (the flush) is left out. Target: at most 0.3 ms, and
// no allocation per frame.
//
// BM_UiFrameTap: the same with a tap on a dialog button every two frames (a press and a
// release, the button's look switching, a click): what a touch that changes something costs.
//
// BM_LoadPackageAndOpenScreen: loading the package (every file read and checked, every
// picture decoded), building the screen and the dialog, showing them and submitting the first
// frame (their pictures packed, textures uploaded, glyphs made). Target: at most 50 ms.
//
// BM_LoadMainUI: loading the game's package assets/UIPack/MainUI alone, when it exists (the
// package load with the game screen's first frame is ui_frame_bench's
// BM_LoadPackageAndOpenFirstScreen).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AllocCounter.h"
#include "platform/engine/GlyphCache.h"
#include "platform/engine/Image.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/TextLayout.h"
#include "platform/uikit/Window.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// --- the package ---------------------------------------------------------------------------

void Picture(const fs::path& path, int w, int h, engine::Color a, engine::Color b) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // t runs along the diagonal, from 0 at the top left to just under 1 at the bottom
            // right: in a 1080 x 1200 picture the last pixel gives 2278 / 2280.
            const float t = static_cast<float>(x + y) / static_cast<float>(w + h);
            // The border is 8 pixels wide whatever the size, so the bar picture, 40 high, keeps
            // only rows 8 to 31 for the gradient.
            const bool edge = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
            image.SetPixelFromTop(x, y, edge ? b : engine::Lerp(a, b, t));
        }
    image.SavePng(path.string());
}

// The fields every kind of element has. nlohmann::json makes an object of a braced list whose
// entries are all pairs starting with a string; {x, y} starts with a number, so it stays an array.
json Element(const char* kind, const std::string& name, double x, double y) {
    return {{"kind", kind}, {"name", name}, {"xy", {x, y}}};
}

// `size` is the font size, not a box. No "size" key is written, so a text that needs a fixed box
// is spelled out by hand, as the dialog's Body is.
json Text(const std::string& name, double x, double y, const std::string& text, double size) {
    json e = Element("text", name, x, y);
    e["text"] = text;
    e["fontSize"] = size;
    e["color"] = "#ffffff";
    return e;
}

// `src` must be a key of the components map in WritePackage. A title or an icon is added by the
// caller to the object returned.
json Instance(const std::string& name, const std::string& src, double x, double y) {
    json e = Element("component", name, x, y);
    e["src"] = src;
    return e;
}

// Writes the package into `dir`/Bench.
void WritePackage(const fs::path& dir) {
    const fs::path root = dir / "Bench";
    // Both folders have to exist before the first picture or file is written: std::ofstream
    // creates no folders, and a failed open would go unnoticed here.
    fs::create_directories(root / "images");
    fs::create_directories(root / "components");
    json images = json::array();
    // Writes the PNG and its entry for images.json from the same name and size, so the two cannot
    // disagree. An empty scale9 leaves the key out altogether.
    const auto image = [&](const std::string& name, int w, int h, std::vector<int> scale9) {
        Picture(root / "images" / (name + ".png"), w, h, {0.2f, 0.5f, 0.9f, 1}, {0.9f, 0.8f, 0.3f, 1});
        json e = {{"name", name}, {"id", "i" + name}, {"file", name + ".png"}, {"width", w}, {"height", h}};
        if (!scale9.empty()) e["scale9"] = scale9;
        images.push_back(e);
    };
    image("bg", 1080, 1200, {});
    image("panel", 600, 400, {60, 60, 60, 60});
    image("button", 480, 160, {40, 40, 40, 40});
    image("bar", 400, 40, {20, 10, 20, 10});
    // These bring the pictures to 22. The tools use icon0 to icon5 and the loaders of the screen
    // icon6 to icon11; icon12 to icon17 are shown nowhere and only add to the cost of loading.
    for (int i = 0; i < 18; ++i) image("icon" + std::to_string(i), 128, 128, {});
    // Written after the last image() call, since that is what fills the array. The temporary
    // stream is flushed and closed at the end of the statement.
    std::ofstream(root / "images.json") << images.dump(1);

    // Keyed by component name, which also becomes the file name. The map's sorted order makes the
    // ids given out below the same in every run.
    std::map<std::string, json> components;
    // The props of the "down" page address the child by its name, "bg", so the two have to be
    // renamed together. This is the change of look that BM_UiFrameTap sets off with each press.
    components["Button"] = {
        {"size", {480, 160}},
        {"extension", "Button"},
        {"button", {{"downScale", 0.95}}},
        {"children",
         {{{"kind", "image"}, {"name", "bg"}, {"src", "button"}},
          {{"kind", "text"}, {"name", "title"}, {"size", {480, 160}}, {"autoSize", "none"},
           {"align", "center"}, {"valign", "middle"}, {"fontSize", 48}, {"color", "#ffffff"},
           {"stroke", 3}, {"strokeColor", "#20305080"}}}},
        {"controllers",
         {{{"name", "button"}, {"pages", {"up", "down"}},
           {"props", {{"down", {{"bg", {{"color", "#c0c0c0"}}}}}}}}}}};
    // The 128-unit icon at 16 is centred: 16 + 128 + 16 = 160. Its loader has no url here; each
    // Tool instance on the screen names its own icon.
    components["IconButton"] = {
        {"size", {160, 160}},
        {"extension", "Button"},
        {"children",
         {{{"kind", "graph"}, {"name", "bg"}, {"size", {160, 160}}, {"shape", "roundrect"},
           {"radius", 32}, {"fill", "#304070"}},
          {{"kind", "loader"}, {"name", "icon"}, {"xy", {16, 16}}, {"size", {128, 128}}}}}};
    // One row of the list. Stage::Open looks up LabelCount by name to write the row's number, so
    // that name has to stay.
    components["Item"] = {
        {"size", {1000, 180}},
        {"children",
         {{{"kind", "image"}, {"name", "bg"}, {"src", "panel"}, {"size", {1000, 180}}},
          {{"kind", "loader"}, {"name", "LoaderItem"}, {"xy", {30, 26}}, {"size", {128, 128}},
           {"url", "icon3"}},
          Text("LabelName", 190, 40, "炸弹道具", 44), Text("LabelCount", 190, 100, "x 12", 36)}}};
    components["Progress"] = {
        {"size", {400, 40}},
        {"extension", "ProgressBar"},
        {"progress", {{"value", 40}}},
        {"children",
         {{{"kind", "graph"}, {"name", "track"}, {"size", {400, 40}}, {"shape", "roundrect"},
           {"radius", 20}, {"fill", "#00000080"}},
          {{"kind", "image"}, {"name", "bar"}, {"src", "bar"}},
          Text("title", 410, 0, "", 32)}}};

    // The screen: 60 elements.
    json screen = json::array();
    // The picture is 1080 x 1200 and is stretched to the full height of the screen, 2340.
    screen.push_back({{"kind", "image"}, {"name", "Bg"}, {"src", "bg"}, {"size", {1080, 2340}}});
    // Two columns and three rows: card 5 lands at x = 40 + 520 = 560, y = 300 + 2 * 260 = 820.
    // With a width of 480 this leaves 40 units at both sides and between the columns.
    for (int i = 0; i < 6; ++i)
        screen.push_back({{"kind", "graph"}, {"name", "Card" + std::to_string(i)},
                          {"xy", {40 + (i % 2) * 520, 300 + (i / 2) * 260}}, {"size", {480, 220}},
                          {"shape", "roundrect"}, {"radius", 28}, {"fill", "#ffffff30"},
                          {"line", "#ffffff80"}, {"lineSize", 3}});
    // Labels 0, 3, 6 and 9 carry the longer Chinese text, the others a short one with a number, so
    // both scripts are laid out.
    for (int i = 0; i < 10; ++i)
        screen.push_back(Text("Label" + std::to_string(i), 60 + (i % 2) * 520, 320 + (i / 2) * 130,
                              i % 3 == 0 ? "今日最高 12580" : "连击 x" + std::to_string(i + 2), 40));
    screen.push_back(Text("Score", 300, 80, "1234567", 96));
    // back() is the Score text just pushed; nothing may be pushed between the two lines.
    screen.back()["shadow"] = {4, 4};
    screen.push_back({{"kind", "richtext"}, {"name", "Rich"}, {"xy", {60, 1100}},
                      {"text", "还差[color=#e73d3d]3[/color]次解锁[color=#55ee88]禅模式[/color]"},
                      {"fontSize", 40}, {"color", "#ffffff"}});
    screen.push_back({{"kind", "text"}, {"name", "Counter"}, {"xy", {60, 1160}},
                      {"text", "剩余{num=0}次"}, {"template", true}, {"fontSize", 40}});
    for (int i = 0; i < 8; ++i) {
        json b = Instance("Button" + std::to_string(i), "Button", 40 + (i % 2) * 520,
                          1900 + (i / 2 % 2) * 190);
        b["title"] = i % 2 ? "开始游戏" : "排行榜";
        b["scale"] = {0.9, 0.9};
        // The second four buttons move up to their own block. Button 6, for example, has i / 2 % 2
        // = 1 and so goes to y = 1240 + 190 = 1430 instead of 2090.
        if (i >= 4) b["xy"] = {40 + (i % 2) * 520, 1240 + (i / 2 % 2) * 190};
        screen.push_back(b);
    }
    for (int i = 0; i < 6; ++i) {
        json b = Instance("Tool" + std::to_string(i), "IconButton", 40 + i * 170, 1620);
        b["icon"] = "icon" + std::to_string(i);
        screen.push_back(b);
    }
    // Each loader is turned 15 degrees further than the one before, from 0 to 75, so all but the
    // first are drawn rotated.
    for (int i = 0; i < 6; ++i)
        screen.push_back({{"kind", "loader"}, {"name", "Icon" + std::to_string(i)},
                          {"xy", {60 + i * 160, 180}}, {"size", {96, 96}},
                          {"url", "icon" + std::to_string(6 + i)}, {"rotation", i * 15}});
    // Rows are 180 high with a gap of 12, so the second starts at 192: at rest the 200-high list
    // shows one whole row and 8 units of the next, however many items it has.
    screen.push_back({{"kind", "list"}, {"name", "List"}, {"xy", {40, 1400}}, {"size", {1000, 200}},
                      {"item", "Item"}, {"lineGap", 12}});
    screen.push_back(Instance("Progress", "Progress", 60, 1340));
    json group = {{"kind", "group"}, {"name", "Tips"}, {"xy", {620, 40}}, {"children", json::array()}};
    for (int i = 0; i < 6; ++i)
        group["children"].push_back(i % 2 ? Text("Tip" + std::to_string(i), 0, i * 20.0, "提示", 30)
                                          : json{{"kind", "graph"}, {"name", "TipBg" + std::to_string(i)},
                                                 {"xy", {0, i * 20}}, {"size", {400, 18}}, {"fill", "#00000060"}});
    screen.push_back(group);
    components["Screen"] = {{"size", {1080, 2340}}, {"children", screen}};

    components["Dialog"] = {
        {"size", {900, 700}},
        {"children",
         {{{"kind", "image"}, {"name", "bg"}, {"src", "panel"}, {"size", {900, 700}}},
          Text("Title", 300, 50, "暂停", 64),
          {{"kind", "text"}, {"name", "Body"}, {"xy", {80, 160}}, {"size", {740, 200}},
           {"autoSize", "height"}, {"fontSize", 40}, {"color", "#ffffff"},
           {"text", "游戏已暂停。你可以继续游戏、保存并退出，或者放弃本局游戏。"}},
          {{"kind", "loader"}, {"name", "LoaderItem"}, {"xy", {386, 330}}, {"size", {128, 128}},
           {"url", "icon9"}},
          Instance("ButtonOk", "Button", 430, 500), Instance("ButtonCancel", "Button", -10, 500)}}};
    // With the six components above these make 29. No benchmark here opens them; they give the
    // package load a realistic number of files to read and check.
    for (int i = 0; i < 23; ++i)
        components["Extra" + std::to_string(i)] = {
            {"size", {600, 300}},
            {"children",
             {{{"kind", "image"}, {"name", "bg"}, {"src", "panel"}, {"size", {600, 300}}},
              Text("LabelText", 40, 40, "第" + std::to_string(i) + "项", 40),
              Instance("ButtonOk", "Button", 60, 120)}},
            {"controllers", {{{"name", "state"}, {"pages", {"a", "b"}}, {"show", {{"ButtonOk", {"a"}}}}}}}};

    json list = json::array();
    int id = 0;
    for (const auto& [name, component] : components) {
        // Ids follow the map's order, which compares names as strings: Button is c0, Dialog c1,
        // Extra0 c2, Extra1 c3 and Extra10 c4.
        list.push_back({{"name", name}, {"id", "c" + std::to_string(id++)}});
        std::ofstream(root / "components" / (name + ".json")) << component.dump(1);
    }
    std::ofstream(root / "package.json") << json{{"name", "Bench"}, {"id", "bench001"}, {"components", list}}.dump(1);
}

// The package, written once per run into a temporary folder.
const std::string& PackageRoot() {
    // A function-local static, so the package is written at the first call and later calls return
    // the same path. A failed mkdtemp is remembered too: the path then stays empty.
    static const std::string root = [] {
        std::string dir = (fs::temp_directory_path() / "sandwell-uikit-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, which is why `dir` is not const and is
        // the real folder name afterwards.
        if (!::mkdtemp(dir.data())) return std::string();
        WritePackage(dir);
        return dir;
    }();
    return root;
}

struct CleanUp {
    ~CleanUp() {
        std::error_code ec;
        if (!PackageRoot().empty()) fs::remove_all(PackageRoot(), ec);
    }
} cleanUp;

// The size is that of the Screen component. The result may be null, which Stage::Open checks.
std::unique_ptr<engine::Renderer> Offscreen() {
    engine::RendererOptions o;
    o.backend = engine::RenderBackend::Offscreen;
    o.width = 1080;
    o.height = 2340;
    return engine::Renderer::Create(o);
}

// The screen with the dialog over it, in a scene whose frame dispatches and draws the UI.
struct Stage {
    // Order matters: `ui` is built from the scene's tweens, so the scene comes first, and the
    // windows, declared after both, are destroyed before them. The callbacks set in Open capture
    // `this`, so a Stage must not be moved or copied once opened.
    engine::Scene scene;
    uikit::Context ui{scene.tweens()};
    std::unique_ptr<engine::Renderer> renderer = Offscreen();
    std::shared_ptr<uikit::Window> screen, dialog;
    std::string error;

    // Returns false when the package does not load, with the reason in `error`, or when there is
    // no renderer. Call it once, before the first scene.Step: it installs the callbacks that
    // dispatch touches and draw.
    bool Open() {
        if (!ui.AddPackage(engine::Resources(PackageRoot()), "Bench", &error)) return false;
        screen = std::make_shared<uikit::Window>();
        screen->SetContentPane(std::dynamic_pointer_cast<uikit::Component>(ui.CreateObject("ui://Bench/Screen")));
        screen->Show();
        auto* list = screen->contentPane()->GetChild<uikit::List>("List");
        list->SetVirtual();
        // The cast holds because the list's item is the Item component. Each row called for gets
        // its index, so row 7 reads "x 7".
        list->itemRenderer = [](int index, uikit::Object* item) {
            static_cast<uikit::Component*>(item)->GetChild("LabelCount")->SetText("x " + std::to_string(index));
        };
        // Set last, when the list is virtual already and has its renderer.
        list->SetNumItems(20);
        dialog = std::make_shared<uikit::Window>();
        dialog->SetContentPane(std::dynamic_pointer_cast<uikit::Component>(ui.CreateObject("ui://Bench/Dialog")));
        dialog->modal = true;
        dialog->Center(true);
        dialog->Show();
        scene.SetUiDispatch([this] { ui.Dispatch(scene.input(), engine::Time::unscaledDeltaTime); });
        scene.SetRenderer([this] {
            renderer->BeginFrame({0, 0, 0, 1});
            ui.Draw(*renderer);
        });
        return renderer != nullptr;
    }
    // Takes root coordinates and converts them to the screen's. The touch is only injected here;
    // the next scene.Step dispatches it, so callers pair each Touch with a Step.
    void Touch(engine::TouchPhase phase, uikit::Vec2 at) {
        scene.input().Inject({0, phase, ui.RootToScreen(at)});
    }
};

void BM_UiFrameIdle(benchmark::State& state) {
    Stage stage;
    if (!stage.Open()) return state.SkipWithError(stage.error.c_str());
    // A finger rests on the dialog's background and moves a little every frame.
    const uikit::Vec2 spot = stage.dialog->LocalToRoot({100, 120});
    stage.Touch(engine::TouchPhase::Began, spot);
    // Ten frames outside the timing, so that glyphs, textures and buffers made on first use are
    // not counted. The finger is never lifted: the timed frames continue the same touch.
    for (int i = 0; i < 10; ++i) {
        stage.Touch(engine::TouchPhase::Moved, {spot.x + static_cast<float>(i % 2), spot.y});
        stage.scene.Step(1.0f / 60);
        stage.renderer->Flush();
    }
    long long allocs = 0;
    int frame = 0;
    for (auto _ : state) {
        // The finger swings between two points one unit apart. Injecting it is timed, but comes
        // before the allocation counter is read, so only what Step allocates is counted.
        stage.Touch(engine::TouchPhase::Moved, {spot.x + static_cast<float>(++frame % 2), spot.y});
        const long long before = g_allocs.load();
        stage.scene.Step(1.0f / 60);
        allocs += g_allocs.load() - before;
        state.PauseTiming();
        // Every frame is flushed, though untimed, so that submitted draw calls do not pile up from
        // one frame to the next.
        stage.renderer->Flush();
        state.ResumeTiming();
    }
    // kAvgIterations divides by the number of iterations: 800 allocations over 400 frames would
    // show as 2.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = stage.renderer->stats().quads;
    state.counters["geometry_calls"] = stage.renderer->stats().geometryCalls;
}
BENCHMARK(BM_UiFrameIdle)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_UiFrameTap(benchmark::State& state) {
    Stage stage;
    if (!stage.Open()) return state.SkipWithError(stage.error.c_str());
    auto* ok = stage.dialog->contentPane()->GetChild<uikit::Button>("ButtonOk");
    int clicks = 0;
    ok->onClick.Add([&] { ++clicks; });
    // Taken once, before any press, and used for press and release alike, so both fall on the same
    // point of the button.
    const uikit::Vec2 at = ok->CenterInRoot();
    long long allocs = 0;
    bool down = false;
    // A few taps first: the glyphs of the pressed look and the frame's buffers are made once.
    for (int i = 0; i < 20; ++i) {
        stage.Touch(down ? engine::TouchPhase::Ended : engine::TouchPhase::Began, at);
        down = !down;
        stage.scene.Step(1.0f / 60);
        stage.renderer->Flush();
    }
    // The 20 warm-up frames were ten whole taps, so `down` is false again and the first timed
    // frame is a press. Even frames are releases, and the reported time is the mean of the two
    // kinds.
    for (auto _ : state) {
        stage.Touch(down ? engine::TouchPhase::Ended : engine::TouchPhase::Began, at);
        down = !down;
        const long long before = g_allocs.load();
        stage.scene.Step(1.0f / 60);
        allocs += g_allocs.load() - before;
        state.PauseTiming();
        stage.renderer->Flush();
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    // Includes the warm-up: with 400 timed frames, 200 taps and the 10 before them should give
    // 210. A lower number means that some taps missed the button.
    state.counters["clicks"] = clicks;
}
BENCHMARK(BM_UiFrameTap)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_LoadPackageAndOpenScreen(benchmark::State& state) {
    PackageRoot();  // written before the timing
    for (auto _ : state) {
        state.PauseTiming();
        // A new stage each time, so that no picture, texture or glyph is left from the last pass.
        // Making its scene and renderer is not timed; Open and the first Step are.
        auto stage = std::make_unique<Stage>();
        state.ResumeTiming();
        if (!stage->Open()) return state.SkipWithError(stage->error.c_str());
        // A step of no time still runs the renderer callback, which submits the first frame.
        stage->scene.Step(0);
        state.PauseTiming();
        stage->renderer->Flush();
        stage.reset();
        state.ResumeTiming();
    }
}
// Measured by the wall clock, so time spent waiting for the files counts as well as processor
// time.
BENCHMARK(BM_LoadPackageAndOpenScreen)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

void BM_LoadMainUI(benchmark::State& state) {
    const engine::Resources assets;
    if (!assets.Exists("UIPack/MainUI/package.json")) return state.SkipWithError("no MainUI package yet");
    for (auto _ : state) {
        // Scene and context are made afresh, so the package is really loaded in every pass. Making
        // and destroying them falls inside the timing; nothing is shown or drawn.
        engine::Scene scene;
        uikit::Context ui(scene.tweens());
        std::string error;
        if (!ui.AddPackage(assets, "UIPack/MainUI", &error)) return state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_LoadMainUI)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// BM_TextLayout: laying out the game's longer texts (Chinese with punctuation, a long Latin
// line, a mixed one) wrapped at a dialog's width, with the font's metrics: what a text change
// costs.
void BM_TextLayout(benchmark::State& state) {
    engine::GlyphCache metrics(nullptr, engine::Renderer::FindFont());
    if (!metrics.ok()) return state.SkipWithError("no font on this system");
    const char* const texts[] = {
        "您有未结束的游戏存档，是否继续?(点击取消则开始新游戏)",
        "横幅广告已关闭，禅模式已解锁！感谢支持",
        "喜欢流沙方块吗？\n看一段视频，支持开发者做出更多好玩的关卡！",
        "Tetromino-shaped patches of coloured sand fall into a well 80 grains wide and 250 high.",
        "每日挑战次数不足，是否看广告获取3次挑战次数？Sandy#4821 得分 12345 (今日第1名)",
    };
    uikit::TextStyle style;
    style.fontSize = 44;
    uikit::TextLayout layout;
    for (const char* text : texts) layout.Build(text, {}, style, 760, &metrics);  // metrics cached
    // One iteration lays out all five texts, so the time reported is for the five together; a
    // single text costs about a fifth of it on average.
    for (auto _ : state)
        for (const char* text : texts) {
            layout.Build(text, {}, style, 760, &metrics);
            // Makes the result count as used, so the compiler cannot drop the layout work.
            benchmark::DoNotOptimize(layout.lines.data());
        }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
