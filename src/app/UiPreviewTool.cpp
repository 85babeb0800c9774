/*
 * Builds one UI package item off-screen, sets it up as the options ask and saves a single frame as
 * PNG. Parse turns the arguments into Options. RunUi then loads the package, creates the optional
 * component below and the item itself, shows both in windows, selects pages, fills lists, plays
 * time forward in fixed steps and draws. Helpers hand error text back to RunUi, which prints it
 * and picks the exit code: 2 for bad arguments, 1 for a failed run. Nothing is written until the
 * last step, so an earlier failure leaves the output path as it was.
 */
#include "app/UiPreviewTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/ToolArgs.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Tween.h"
#include "platform/uikit/Component.h"
#include "platform/uikit/Context.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Root.h"
#include "platform/uikit/Window.h"

namespace {

constexpr const char* kUsage =
    "usage: sandwell ui preview ITEM --out FILE.png [--page CONTROLLER=PAGE ...]\n"
    "                           [--over ITEM] [--modal yes|no] [--items N] [--time SECONDS]";
constexpr const char* kHelp =
    "Draws an item of the UI package \"MainUI\" at 1080 x 2340 over a game-like background.\n"
    "  ITEM      a component of the package: GameView, ConformView, RankItem, ...\n"
    "  --page    a controller's page, by name or index; the controller may sit in a child,\n"
    "            as ButtonUnlock/closeAd=1 (repeatable)\n"
    "  --over    another component drawn full screen below it (GameView under a dialog)\n"
    "  --modal   yes: the modal layer under the item (default: yes for items smaller than\n"
    "            the screen)\n"
    "  --items   entries in each list (default: as many as fit, at most 12)\n"
    "  --time    seconds of transitions played before drawing (default 2)\n";
constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
constexpr int kMaxItems = 200;
constexpr double kMaxSeconds = 30;
// Time advances by this fixed step and not by the clock, so the same --time plays the same number
// of steps on any machine.
constexpr float kStep = 1.0f / 60;

// The well as the game screen leaves it free, in layout units.
constexpr engine::Rect kWell{90, 236, 900, 1800};
// Shared by the background sand and the blocks in sample list entries.
constexpr std::array<engine::Color, 4> kSand = {{{0.988f, 0.851f, 0.118f, 1},
                                                 {0.216f, 0.855f, 0.694f, 1},
                                                 {0.988f, 0.424f, 0.541f, 1},
                                                 {0.627f, 0.439f, 1, 1}}};
constexpr std::array<const char*, 7> kShapes = {"i", "j", "l", "o", "s", "t", "z"};
constexpr std::array<const char*, 6> kIcons = {"item_circle_boom", "item_horizontal_boom",
                                               "item_color_boom", "item_change_yellow",
                                               "item_block_boom", "item_daily_gift"};

int Usage(const std::string& message) {
    std::fprintf(stderr, "ui: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "ui: %s\n", message.c_str());
    return 1;
}

struct Options {
    std::string item;
    std::string over;
    std::string out;
    std::vector<std::pair<std::string, std::string>> pages;  // controller path, page
    // Unset means that the item's size decides: modal when it does not fill the screen.
    std::optional<bool> modal;
    // Unset means that Capacity works out a count for each list.
    std::optional<int> items;
    double seconds = 2;
    bool help = false;
};

// "preview ITEM --out F --page A=B --page C=D ...": --page may repeat, so it is taken out
// before the other options go through the common parser.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--page") {
            rest.push_back(args[i]);
            continue;
        }
        // A trailing --page without a value becomes an empty string, which the check below rejects
        // like any other malformed pair.
        const std::string value = i + 1 < args.size() ? args[++i] : "";
        // Splits at the first equals sign, so a page name may contain one but a controller path
        // may not. "ButtonUnlock/closeAd=1" gives the path "ButtonUnlock/closeAd" and the page
        // "1".
        const size_t eq = value.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == value.size()) {
            error = "--page needs CONTROLLER=PAGE, not " + Quoted(value);
            return std::nullopt;
        }
        o.pages.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    }
    // The --page pairs are already gone from rest, so they may stand even before the subcommand.
    if (rest.empty() || rest[0] == "--help" || rest[0] == "-h") {
        o.help = !rest.empty();
        if (!o.help) error = "missing subcommand";
        return o.help ? std::optional<Options>(o) : std::nullopt;
    }
    if (rest[0] != "preview") {
        error = "unknown subcommand " + Quoted(rest[0]);
        return std::nullopt;
    }
    // A word starting with two dashes is not taken as the item. Parsing what follows with no known
    // options leaves help as the only thing it can accept, so "preview --help" works without an
    // item.
    if (rest.size() < 2 || rest[1].rfind("--", 0) == 0) {
        const ToolArgs help = ToolArgs::Parse({rest.begin() + 1, rest.end()}, {});
        o.help = help.help;
        if (!o.help) error = "missing ITEM";
        return o.help ? std::optional<Options>(o) : std::nullopt;
    }
    o.item = rest[1];
    const ToolArgs opts = ToolArgs::Parse({rest.begin() + 2, rest.end()},
                                          {"--out", "--over", "--modal", "--items", "--time"});
    if (!opts.error.empty()) {
        error = opts.error;
        return std::nullopt;
    }
    o.help = opts.help;
    // Returns before --out is required, so help can be asked for without it.
    if (o.help) return o;
    if (const auto out = opts.Get("--out")) o.out = *out;
    else {
        error = "missing option --out";
        return std::nullopt;
    }
    if (const auto over = opts.Get("--over")) o.over = *over;
    if (const auto modal = opts.Get("--modal")) {
        if (*modal != "yes" && *modal != "no") {
            error = "--modal takes yes or no, not " + Quoted(*modal);
            return std::nullopt;
        }
        o.modal = *modal == "yes";
    }
    if (const auto items = opts.Get("--items")) {
        const auto n = ParseCount(*items, kMaxItems);
        if (!n) {
            error = "--items takes a count from 0 to " + std::to_string(kMaxItems);
            return std::nullopt;
        }
        o.items = static_cast<int>(*n);
    }
    if (const auto time = opts.Get("--time")) {
        char* end = nullptr;
        const double t = std::strtod(time->c_str(), &end);
        // Rejects text with no number, text after the number, and values out of range. The range
        // test is written as a negation so that NaN, which fails both comparisons, is rejected
        // too.
        if (end == time->c_str() || *end != '\0' || !(t >= 0 && t <= kMaxSeconds)) {
            error = "--time takes seconds from 0 to 30, not " + Quoted(*time);
            return std::nullopt;
        }
        o.seconds = t;
    }
    return o;
}

// A night sky, the well with some settled sand in the four colours, as the game shows it.
void DrawBackground(engine::Renderer& r) {
    // Pixels per layout unit; 1 when the renderer is 1080 wide.
    const float u = static_cast<float>(r.width()) / kWidth;
    std::vector<engine::ColoredRect> rects;
    constexpr int kBands = 24;
    for (int i = 0; i < kBands; ++i) {
        const float t = static_cast<float>(i) / kBands;
        // The extra pixel makes each band overlap the next. A band is 2340 / 24 = 97.5 units high,
        // so edges can fall between pixels and would otherwise show as seams.
        rects.push_back({{0, t * kHeight * u, kWidth * u, (kHeight * u) / kBands + 1},
                         {0.2f - 0.1f * t, 0.16f - 0.08f * t, 0.47f - 0.22f * t, 1}});
    }
    rects.push_back({{kWell.x * u, kWell.y * u, kWell.w * u, kWell.h * u}, {0.11f, 0.1f, 0.2f, 1}});
    // Settled sand: hills of the four colours, a cell being 11.25 units.
    constexpr float cell = 11.25f;
    // 80 columns of 11.25 units fill the well's width of 900 exactly.
    for (int x = 0; x < 80; ++x) {
        const float fx = static_cast<float>(x);
        // Two sine waves add between -14 and 14 to the base of 14, so a column never has a
        // negative height. Column 0 is 14 cells high.
        const int height = 14 + static_cast<int>(8 * std::sin(fx / 9) + 6 * std::sin(fx / 4.3f));
        for (int y = 0; y < height; ++y) {
            // Colours change every five cells upwards and shift by one every 27 columns: x = 30, y
            // = 7 gives (1 + 1) % 4 = 2.
            const int band = (y / 5 + (x / 27)) % 4;
            // y counts up from the well's floor while screen coordinates grow downwards. The
            // lowest cell has its top at 236 + 1800 - 11.25 = 2024.75.
            const float top = kWell.y + kWell.h - static_cast<float>(y + 1) * cell;
            rects.push_back({{(kWell.x + fx * cell) * u, top * u, cell * u + 0.5f, cell * u + 0.5f},
                             kSand[static_cast<size_t>(band)]});
        }
    }
    r.FillRects(rects);
}

// Sample content for the entries of a list, so that a list item shows as in play.
void FillEntry(int index, uikit::Object* entry) {
    // One function serves every kind of list entry: each controller or child is looked up by name,
    // and those the entry does not have are skipped. An entry that is not a component is left as
    // it is.
    auto* c = dynamic_cast<uikit::Component*>(entry);
    if (!c) return;
    const auto i = static_cast<size_t>(index);
    if (uikit::Controller* next = c->GetController("Next")) next->SetSelectedIndex(index == 0 ? 1 : 0);
    // Entries 0 to 2 get a page each and all later ones share page 3, which is why at least four
    // pages are needed.
    if (uikit::Controller* rank = c->GetController("rankType"); rank && rank->pageCount() >= 4)
        rank->SetSelectedIndex(std::min(index, 3));
    if (uikit::Controller* empty = c->GetController("empty"); empty && c->name() == "SkillItem")
        empty->SetSelectedIndex(index < 3 ? 1 : 0);
    if (uikit::Object* label = c->GetChild("LabelRank")) label->SetText(std::to_string(index + 1));
    if (uikit::Object* block = c->GetChild("LoaderBlock")) {
        // Steps of 3 through the 7 shapes reach all of them before repeating: entry 0 takes index
        // 5, "t", and entry 1 takes 8 % 7 = 1, "j".
        block->SetIcon(std::string("ui://MainUI/") + kShapes[(i * 3 + 5) % kShapes.size()]);
        block->SetColor(kSand[(i + 1) % kSand.size()]);
    }
    if (uikit::Object* icon = c->GetChild("LoaderItem"))
        icon->SetIcon(std::string("ui://MainUI/") + kIcons[i % kIcons.size()]);
}

// Entries that fit the list's box whole, at most 12.
int Capacity(uikit::List& list, uikit::Context& ui) {
    // A throwaway entry is created just to measure it, since the list may still be empty. It is
    // released on return.
    const std::shared_ptr<uikit::Object> probe = ui.CreateObject(list.defaultItem);
    // Without a real size there is nothing to divide by, so the list gets no entries.
    if (!probe || probe->width() <= 0 || probe->height() <= 0) return 0;
    const auto along = [](float box, float item, float gap) {
        // n entries need only n - 1 gaps, so one gap is added to the box before dividing. A box of
        // 500 with entries of 100 and gaps of 10 gives 510 / 110, rounded down to 4. At least one
        // entry is allowed even when it does not fit.
        return std::max(1, static_cast<int>(std::floor((box + gap) / (item + gap))));
    };
    // A fixed column count set on the list wins over the number that would fit its width.
    const int cols = list.layout == uikit::ListLayout::Column
                         ? 1
                         : (list.columns > 0 ? list.columns
                                             : along(list.width(), probe->width(), list.columnGap));
    const int rows = list.layout == uikit::ListLayout::Row
                         ? 1
                         : along(list.height(), probe->height(), list.lineGap);
    return std::min(12, cols * rows);
}

// Walks the component tree depth first. It does not go down into a list, so lists nested in the
// sample entries are not filled here.
void FillLists(uikit::Object& o, uikit::Context& ui, std::optional<int> count) {
    auto* c = dynamic_cast<uikit::Component*>(&o);
    if (!c) return;
    if (auto* list = dynamic_cast<uikit::List*>(c)) {
        // Set before the count, so that the renderer is in place when the list makes its entries.
        list->itemRenderer = FillEntry;
        list->SetNumItems(count ? *count : Capacity(*list, ui));
        return;
    }
    for (int i = 0; i < c->numChildren(); ++i) FillLists(*c->GetChildAt(i), ui, count);
}

// "Path/To/Child/controller" or "controller"; the page by name or index.
std::string SetPage(uikit::Component& item, const std::string& path, const std::string& page) {
    uikit::Component* owner = &item;
    std::string name = path;
    // The last slash separates the controller from the path of the child that owns it; without a
    // slash the item itself is the owner.
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        owner = dynamic_cast<uikit::Component*>(item.GetChildByPath(path.substr(0, slash)));
        name = path.substr(slash + 1);
        if (!owner) return "no component " + Quoted(path.substr(0, slash));
    }
    uikit::Controller* controller = owner->GetController(name);
    if (!controller) return "no controller " + Quoted(path);
    // Names are tried before indexes, so a page actually named "1" is chosen over the page at
    // index 1.
    int index = controller->PageIndex(page);
    if (index < 0) {
        // The bound keeps the index within the controller's pages. With no pages the bound is -1
        // and every number is refused.
        const auto n = ParseCount(page, controller->pageCount() - 1);
        if (!n) return "controller " + Quoted(path) + " has no page " + Quoted(page);
        index = static_cast<int>(*n);
    }
    controller->SetSelectedIndex(index);
    return {};
}

std::shared_ptr<uikit::Component> Create(uikit::Context& ui, const std::string& item,
                                         std::string& error) {
    // Looked up first, so that a name the package does not know gets a different message from an
    // item that cannot be made into a component.
    if (!ui.FindComponent("ui://MainUI/" + item)) {
        error = "the package has no component " + Quoted(item);
        return nullptr;
    }
    auto made = std::dynamic_pointer_cast<uikit::Component>(ui.CreateObject("MainUI", item));
    if (!made) error = "cannot create " + Quoted(item);
    return made;
}

// In a window as the game shows it: full screen, or centred at its own size.
std::shared_ptr<uikit::Window> Show(uikit::Context& ui, const std::shared_ptr<uikit::Component>& pane,
                                    bool modal) {
    // The root is handed only a reference to the window, so the caller has to hold the returned
    // pointer for as long as the window is shown.
    auto window = std::make_shared<uikit::Window>();
    window->SetContentPane(pane);
    window->modal = modal;
    const bool fullScreen = pane->width() >= kWidth && pane->height() >= kHeight;
    if (fullScreen) window->MakeFullScreen();
    ui.root().ShowWindow(*window);
    if (!fullScreen) window->Center();
    return window;
}

}  // namespace

int RunUi(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<Options> o = Parse(args, error);
    if (!o) return Usage(error);
    if (o->help) {
        std::printf("%s%s\n", kHelp, kUsage);
        return 0;
    }
    // Declared in order of dependence: the tween runner is built on the random source and the UI
    // context on the tween runner, so they are destroyed in the reverse order.
    engine::Random random;
    engine::TweenRunner tweens(random);
    uikit::Context ui(tweens);
    const engine::Resources resources;
    if (!ui.AddPackage(resources, "UIPack/MainUI", &error)) return Fail(error);
    std::shared_ptr<uikit::Component> base;
    if (!o->over.empty() && !(base = Create(ui, o->over, error))) return Fail(error);
    const std::shared_ptr<uikit::Component> pane = Create(ui, o->item, error);
    if (!pane) return Fail(error);

    engine::RendererOptions ro;
    ro.backend = engine::RenderBackend::Offscreen;
    ro.width = kWidth;
    ro.height = kHeight;
    const auto renderer = engine::Renderer::Create(ro, &error);
    if (!renderer) return Fail(error);
    // Set before any window is shown, because full-screen sizing and centring go by the screen
    // size.
    ui.SetScreenSize(renderer->width(), renderer->height());
    ui.settings().modalLayerColor = {0, 0, 0, 0.8f};

    std::vector<std::shared_ptr<uikit::Window>> windows;
    // Shown first so that it lies under the item, and never modal.
    if (base) windows.push_back(Show(ui, base, false));
    const bool fullScreen = pane->width() >= kWidth && pane->height() >= kHeight;
    windows.push_back(Show(ui, pane, o->modal.value_or(!fullScreen)));

    // Pages apply to the item only, not to the --over component. They are chosen before the lists
    // are filled, so Capacity measures each list as its page leaves it. The first bad pair ends
    // the run.
    for (const auto& [path, page] : o->pages)
        if (const std::string e = SetPage(*pane, path, page); !e.empty()) return Fail(e);
    // base is null when --over was not given.
    for (const auto& shown : {base, pane})
        if (shown) FillLists(*shown, ui, o->items);

    // Left at its defaults, so no user input is fed to the UI while time runs.
    const engine::Input input;
    // The default of 2 seconds makes about 120 steps. With --time 0 none are played and the frame
    // shows the initial state.
    for (double t = 0; t < o->seconds; t += kStep) {
        ui.Dispatch(input, kStep);
        tweens.Step(kStep);
    }
    renderer->BeginFrame({0.08f, 0.06f, 0.16f, 1});
    // Drawn before the UI, so that the windows and the modal layer cover it.
    DrawBackground(*renderer);
    ui.Draw(*renderer);
    if (!renderer->SavePng(o->out)) return Fail(o->out + ": cannot write the picture");
    return 0;
}
