// The UI framework: opening screens by class, the window animations and hooks, closing all
// windows, the modal wait, the toolkit settings of start-up, and the package checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/uikit/Root.h"
#include "ui/MainUiScope.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"
#include "ui/UI_ToastView.h"

namespace {

using MainUI::UIManager;
using Log = std::vector<std::string>;

// The factory makes a Probe without arguments, so its hooks reach the running test's log through
// this global. They write through it unchecked, so it must point at a log before a screen is
// pushed; the fixture's SetUp sees to that for each test.
Log* probeLog = nullptr;

// A screen that writes down its hooks (made from the package's toast).
class Probe : public MainUI::UIBase {
public:
    static constexpr const char* URL = "ui://MainUI/ToastView";
    static std::shared_ptr<Probe> CreateInstance() {
        return MainUI::UIBind::Create<Probe>("ToastView");
    }
    // Written once per instance: a later push of the same screen adds "open" but no second "init".
    void OnInit(MainUI::WindowNormal& w) override {
        UIBase::OnInit(w);
        probeLog->push_back("init");
    }
    void OnOpen() override { probeLog->push_back("open"); }
    void OnHide() override { probeLog->push_back("hide"); }
    // HideWindow follows the animation flag of the first push: without animation "hide" is logged
    // before Close returns, with it only after the shrink has run its frames.
    void Close() { HideWindow(); }
};

// A second class on the same item, to have two screens.
class Probe2 : public Probe {
public:
    // Hides the inherited CreateInstance, which would make a plain Probe. The hooks are inherited
    // unchanged, so both classes log the same words and only the order tells whose they are.
    static std::shared_ptr<Probe2> CreateInstance() {
        return MainUI::UIBind::Create<Probe2>("ToastView");
    }
};

class UIManagerTest : public ::testing::Test {
protected:
    // The package is loaded while the members are constructed, before SetUp runs, so a failed load
    // can first be reported here.
    void SetUp() override {
        ASSERT_TRUE(ui.ok) << ui.error;
        probeLog = &log;
    }
    // The toast is made as a Probe or as a Probe2.
    Probe* Push(bool showAni) {
        // Both classes sit on one item, so the creator has to be registered again right before
        // each push; otherwise the item could still be made as the class pushed last. An instance
        // already made is reused all the same.
        ui.ui.factory().Register(MainUI::UI_ToastView::URL,
                                 [] { return std::make_shared<Probe>(); });
        return UIManager::PushUI<Probe>(showAni);
    }
    Probe2* Push2(bool showAni) {
        ui.ui.factory().Register(MainUI::UI_ToastView::URL,
                                 [] { return std::make_shared<Probe2>(); });
        return UIManager::PushUI<Probe2>(showAni);
    }

    Log log;  // outlives the screens, which write to it until the end
    engine::Scene scene;
    // Built from the scene and so declared after it: members are destroyed in reverse order, which
    // ends the UI first, then the scene, then the log.
    uitest::MainUiScope ui{scene};
};

TEST_F(UIManagerTest, AScreenIsMadeOnceAndShownAgainWithItsFirstAnimationFlag) {
    Probe* a = Push(false);
    ASSERT_TRUE(a);
    EXPECT_EQ(log, (Log{"init", "open"}));  // no animation: open at once
    EXPECT_TRUE(a->window->modal);
    EXPECT_EQ(Push(true), a);  // the same instance; still without animation
    EXPECT_EQ(log, (Log{"init", "open", "open"}));
    a->Close();
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(log, (Log{"init", "open", "open", "hide"}));
    // Closing hides the screen but keeps its instance, and the two pushes share one entry.
    EXPECT_EQ(UIManager::uiCache.size(), 1u);
}

TEST_F(UIManagerTest, TheOpenAnimationGrowsAndFadesInThenOpens) {
    Probe* a = Push(true);
    MainUI::WindowNormal& w = *a->window;
    const uikit::Vec2 at = w.position();
    // No frame has run yet, so these are the values the animation starts from: half size and fully
    // transparent.
    EXPECT_EQ(w.scale(), (uikit::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(w.alpha(), 0);
    EXPECT_EQ(w.pivot(), (uikit::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(w.position(), at);  // the pivot moved, not the box
    EXPECT_EQ(log, (Log{"init"}));
    ui.Frames(8);  // 0.13 s: the fade (0.1 s) is done, the growth (0.15 s) not yet
    EXPECT_EQ(w.alpha(), 1);
    EXPECT_EQ(log, (Log{"init"}));
    // Twelve frames in all, 0.2 s, are past the 0.15 s growth; "open" comes only when the longer
    // of the two animations has ended.
    ui.Frames(4);
    EXPECT_EQ(log, (Log{"init", "open"}));
    EXPECT_EQ(w.scale(), (uikit::Vec2{1, 1}));
    // Closing animates too: the window stays on the screen until its shrink has ended.
    a->Close();
    a->Close();  // a second close while leaving changes nothing
    EXPECT_TRUE(a->IsShowing());
    EXPECT_FALSE(w.touchable());  // nor can a second tap reach it
    // 0.13 s is enough for the shrink, and the single "hide" in the log shows that the second
    // Close queued nothing.
    ui.Frames(8);
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(log, (Log{"init", "open", "hide"}));
}

TEST_F(UIManagerTest, ClosingAllWindowsHidesEveryScreenAtOnceAndStopsTheirAnimations) {
    Probe* a = Push(false);
    Probe2* b = Push2(true);  // still opening
    ASSERT_TRUE(a && b);
    EXPECT_NE(static_cast<Probe*>(b), a);
    // `auto` makes this a copy, so the list stays as it was when CloseAllWindows empties the root.
    const auto windows = ui.ui.root().windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows.back(), b->window);  // pushed above
    UIManager::CloseAllWindows();
    EXPECT_TRUE(ui.ui.root().windows().empty());
    // The second "init" has no "open" after it: b was closed while still growing, yet it gets its
    // "hide" like a.
    EXPECT_EQ(log, (Log{"init", "open", "init", "hide", "hide"}));
    ui.Frames(20);  // the stopped open animation never opens b
    EXPECT_EQ(log.size(), 5u);
    // Shown again in the middle of its close animation, a screen stays.
    b = Push2(true);
    // 0.2 s lets the opening finish, so the Close below starts from a fully open window.
    ui.Frames(12);
    b->Close();
    ui.Frames(2);
    Push2(true);
    // 0.33 s is longer than the close animation takes, so a hide left over from the interrupted
    // close would have struck by now.
    ui.Frames(20);
    EXPECT_TRUE(b->IsShowing());
    EXPECT_EQ(b->window->scale(), (uikit::Vec2{1, 1}));
}

TEST_F(UIManagerTest, TheModalWaitIsNotCountedAndBlocksTouches) {
    auto* dialog = UIManager::PushUI<MainUI::UI_ConformView>(false);
    ASSERT_TRUE(dialog);
    dialog->SetInfo("?", {}, true);
    uikit::Button* ok = dialog->m_ButtonOk;
    int clicks = 0;
    ok->onClick.Add([&] { ++clicks; });
    UIManager::SetLoading(true);
    // Two calls to show are undone by the one call to hide below; with a counter the wait would
    // stay up and the last click would be lost.
    UIManager::SetLoading(true);
    EXPECT_TRUE(UIManager::loadingShown());
    ASSERT_TRUE(ui.ui.root().modalWaitPane());
    EXPECT_TRUE(
        dynamic_cast<MainUI::UIComBase*>(ui.ui.root().modalWaitPane()));  // UI_CommonLoading
    ui.Click(*ok);
    EXPECT_EQ(clicks, 0);
    UIManager::SetLoading(false);
    EXPECT_FALSE(UIManager::loadingShown());
    ui.Click(*ok);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIManagerTest, StartUpSetsTheToolkitAsTheGameWantsIt) {
    const uikit::Settings& s = ui.ui.settings();
    EXPECT_EQ(s.modalLayerColor, (engine::Color{0, 0, 0, 0.8f}));
    EXPECT_FALSE(s.bringWindowToFrontOnClick);
    EXPECT_EQ(s.globalModalWaiting, "ui://MainUI/CommonLoading");
    UIManager::SetVolume(0.5f);
    // Button sounds play at 0.8 of the set volume: 0.5 gives 0.4, and 1 gives 0.8. `s` is a
    // reference, so it shows each change.
    EXPECT_FLOAT_EQ(s.buttonSoundVolumeScale, 0.4f);
    UIManager::SetVolume(1);
    EXPECT_FLOAT_EQ(s.buttonSoundVolumeScale, 0.8f);
}

TEST_F(UIManagerTest, AScreenCannotBeOpenedBeforeThePackageIsLoaded) {
    // The fixture has already loaded the package; shutting down brings back the state without one.
    UIManager::Shutdown();
    EXPECT_EQ(UIManager::PushUI<MainUI::UI_ConformView>(true), nullptr);
    EXPECT_FALSE(UIManager::initialized());
    UIManager::SetLoading(true);  // no toolkit: nothing happens
    EXPECT_FALSE(UIManager::loadingShown());
}

// The game's package copied to a temporary folder, where a test may change one file.
class BrokenPackage : public ::testing::Test {
public:
    // Process id and test name keep tests running side by side in separate folders. Removing the
    // folder first clears leftovers and lets SetUp be called repeatedly within one test.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sandwell-ui-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "UIPack");
        std::filesystem::copy(uitest::GameAssets() + "/UIPack/MainUI", dir / "UIPack/MainUI",
                              std::filesystem::copy_options::recursive);
    }
    // Also runs after a test that has already called it; remove_all on a path that is gone does
    // nothing.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path File(const std::string& name) const {
        return dir / "UIPack/MainUI" / name;
    }
    void Write(const std::string& name, const std::string& text) const {
        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is on disk before the package is loaded.
        std::ofstream(File(name)) << text;
    }
    nlohmann::json Read(const std::string& name) const {
        std::ifstream in(File(name));
        return nlohmann::json::parse(in);
    }
    // The entry of `array` whose "name" is `name`.
    static nlohmann::json& Named(nlohmann::json& array, const std::string& name) {
        // Returns a reference into the array, so assigning to the result edits the document
        // itself. Entries without a name count as "".
        for (nlohmann::json& e : array)
            if (e.value("name", "") == name) return e;
        ADD_FAILURE() << "no " << name;
        // Only gives the reference something to bind to; the test has already been marked as
        // failed.
        return array;
    }
    void Edit(const std::string& name, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json j = Read(name);
        change(j);
        Write(name, j.dump(1));
    }

    std::filesystem::path dir;
};

TEST_F(BrokenPackage, StartUpStopsWithOneMessageNamingTheFileAndTheElement) {
    struct Case {
        const char* what;
        std::function<void(BrokenPackage&)> breakIt;
        const char* message;  // a part of the message
    };
    const std::vector<Case> cases = {
        {"not JSON",
         [](BrokenPackage& p) { p.Write("components/ConformView.json", "{ \"size\": [1, "); },
         "UIPack/MainUI/components/ConformView.json"},
        {"wrong kind",
         [](BrokenPackage& p) {
             p.Edit("components/ConformView.json", [](nlohmann::json& j) {
                 // nlohmann reads a list of string-keyed pairs as an object. The name stays, so
                 // the element is still found and only its kind is wrong.
                 Named(j["children"], "ButtonOk") = {
                     {"kind", "text"}, {"name", "ButtonOk"}, {"text", "OK"}};
             });
         },
         "UIPack/MainUI/components/ConformView.json: element \"ButtonOk\" is a text, not a button"},
        {"missing transition",
         [](BrokenPackage& p) {
             p.Edit("components/CommonLoading.json",
                    [](nlohmann::json& j) { Named(j["transitions"], "t1")["name"] = "t9"; });
         },
         "UIPack/MainUI/components/CommonLoading.json: transition \"t1\" is missing"},
        {"list of the wrong items",
         [](BrokenPackage& p) {
             p.Edit("components/GetGoodsView.json", [](nlohmann::json& j) {
                 Named(j["children"], "ListMain")["item"] = "SkillItem";
             });
         },
         "UIPack/MainUI/components/GetGoodsView.json: element \"ListMain\" must be a list of "
         "RewardItem items"},
        {"missing item",
         [](BrokenPackage& p) {
             // The entry keeps its name but loses the id de156, so the lookup by address fails
             // even though a ToastView is listed.
             p.Edit("package.json",
                    [](nlohmann::json& j) { Named(j["components"], "ToastView")["id"] = "de157"; });
         },
         "UIPack/MainUI/package.json: no component ToastView at ui://mm1q0b9kde156"},
        {"item not a button",
         [](BrokenPackage& p) {
             p.Edit("components/RewardItem.json", [](nlohmann::json& j) {
                 j.erase("extension");
                 j.erase("button");
             });
         },
         "UIPack/MainUI/components/RewardItem.json: RewardItem must have the extension \"Button\""},
        {"image that does not decode",
         [](BrokenPackage& p) { p.Write("images/bg_game.png", "not a picture"); },
         "images/bg_game.png does not decode"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the damage of one never reaches the next; the first pass
        // replaces the copy gtest's own SetUp made.
        SetUp();
        c.breakIt(*this);
        engine::Scene scene;
        // Loads the package as it is constructed, so the file must be broken before this. The
        // checks below are EXPECTs, so a failing case still reaches TearDown and the remaining
        // cases run.
        uitest::MainUiScope ui(scene, dir.string());
        EXPECT_FALSE(ui.ok) << c.what;
        EXPECT_NE(ui.error.find(c.message), std::string::npos) << c.what << ": " << ui.error;
        EXPECT_EQ(ui.error.find('\n'), std::string::npos) << c.what;
        EXPECT_FALSE(UIManager::initialized()) << c.what;
        TearDown();
    }
}

}  // namespace
