// The UI framework: opening screens by class, the window animations and hooks, closing all
// windows, the modal wait, the toolkit settings of start-up, and the package checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/uikit/Root.h"
#include "ui/MainUiScope.h"
#include "ui/UIBind.h"
#include "ui/UIComBase.h"
#include "ui/UIManager.h"
#include "ui/UI_ConformView.h"

namespace {

using MainUI::UIManager;
using Log = std::vector<std::string>;

Log* probeLog = nullptr;

// A screen that writes down its hooks (made from the stand-in item "Probe").
class Probe : public MainUI::UIBase {
public:
    static constexpr const char* URL = "ui://MainUI/Probe";
    static std::shared_ptr<Probe> CreateInstance() {
        return MainUI::UIBind::Create<Probe>("Probe");
    }
    void OnInit(MainUI::WindowNormal& w) override {
        UIBase::OnInit(w);
        probeLog->push_back("init");
    }
    void OnOpen() override { probeLog->push_back("open"); }
    void OnHide() override { probeLog->push_back("hide"); }
    void Close() { HideWindow(); }
};

// A second class on the same item, to have two screens.
class Probe2 : public Probe {
public:
    static std::shared_ptr<Probe2> CreateInstance() {
        return MainUI::UIBind::Create<Probe2>("Probe");
    }
};

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.ok) << ui.error;
        probeLog = &log;
    }
    // Probe items are made as Probe, or as Probe2 once `second` is set.
    Probe* Push(bool showAni) {
        ui.ui.factory().Register("ui://MainUI/Probe", [] { return std::make_shared<Probe>(); });
        return UIManager::PushUI<Probe>(showAni);
    }
    Probe2* Push2(bool showAni) {
        ui.ui.factory().Register("ui://MainUI/Probe", [] { return std::make_shared<Probe2>(); });
        return UIManager::PushUI<Probe2>(showAni);
    }

    Log log;  // outlives the screens, which write to it until the end
    engine::Scene scene;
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
    EXPECT_EQ(UIManager::uiCache.size(), 1u);
}

TEST_F(UIManagerTest, TheOpenAnimationGrowsAndFadesInThenOpens) {
    Probe* a = Push(true);
    MainUI::WindowNormal& w = *a->window;
    const uikit::Vec2 at = w.position();
    EXPECT_EQ(w.scale(), (uikit::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(w.alpha(), 0);
    EXPECT_EQ(w.pivot(), (uikit::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(w.position(), at);  // the pivot moved, not the box
    EXPECT_EQ(log, (Log{"init"}));
    ui.Frames(8);  // 0.13 s: the fade (0.1 s) is done, the growth (0.15 s) not yet
    EXPECT_EQ(w.alpha(), 1);
    EXPECT_EQ(log, (Log{"init"}));
    ui.Frames(4);
    EXPECT_EQ(log, (Log{"init", "open"}));
    EXPECT_EQ(w.scale(), (uikit::Vec2{1, 1}));
    // Closing animates too: the window stays on the screen until its shrink has ended.
    a->Close();
    a->Close();  // a second close while leaving changes nothing
    EXPECT_TRUE(a->IsShowing());
    ui.Frames(8);
    EXPECT_FALSE(a->IsShowing());
    EXPECT_EQ(log, (Log{"init", "open", "hide"}));
}

TEST_F(UIManagerTest, ClosingAllWindowsHidesEveryScreenAtOnceAndStopsTheirAnimations) {
    Probe* a = Push(false);
    Probe2* b = Push2(true);  // still opening
    ASSERT_TRUE(a && b);
    EXPECT_NE(static_cast<Probe*>(b), a);
    const auto windows = ui.ui.root().windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows.back(), b->window);  // pushed above
    UIManager::CloseAllWindows();
    EXPECT_TRUE(ui.ui.root().windows().empty());
    EXPECT_EQ(log, (Log{"init", "open", "init", "hide", "hide"}));
    ui.Frames(20);  // the stopped open animation never opens b
    EXPECT_EQ(log.size(), 5u);
    // Shown again in the middle of its close animation, a screen stays.
    b = Push2(true);
    ui.Frames(12);
    b->Close();
    ui.Frames(2);
    Push2(true);
    ui.Frames(20);
    EXPECT_TRUE(b->IsShowing());
    EXPECT_EQ(b->window->scale(), (uikit::Vec2{1, 1}));
}

TEST_F(UIManagerTest, TheModalWaitIsNotCountedAndBlocksTouches) {
    Probe* a = Push(false);
    auto* ok = a->GetChild<uikit::Button>("ButtonOk");
    int clicks = 0;
    ok->onClick.Add([&] { ++clicks; });
    UIManager::SetLoading(true);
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
    EXPECT_FLOAT_EQ(s.buttonSoundVolumeScale, 0.4f);
    UIManager::SetVolume(1);
    EXPECT_FLOAT_EQ(s.buttonSoundVolumeScale, 0.8f);
}

TEST_F(UIManagerTest, AScreenCannotBeOpenedBeforeThePackageIsLoaded) {
    UIManager::Shutdown();
    EXPECT_EQ(UIManager::PushUI<MainUI::UI_ConformView>(true), nullptr);
    EXPECT_FALSE(UIManager::initialized());
    UIManager::SetLoading(true);  // no toolkit: nothing happens
    EXPECT_FALSE(UIManager::loadingShown());
}

// The stand-in package copied to a temporary folder, where a test may change one file.
class BrokenPackage : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sandwell-ui-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::copy(uitest::StandInAssets(), dir,
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

public:
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir / "UIPack/MainUI" / file) << text;
    }
    std::string Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir / "UIPack/MainUI" / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        Write(file, text);
        return text;
    }
    std::filesystem::path dir;

protected:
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
             p.Replace(
                 "components/ConformView.json",
                 R"({ "kind": "component", "name": "ButtonOk", "src": "Btn", "xy": [300, 550], "title": "确定" })",
                 R"({ "kind": "text", "name": "ButtonOk", "text": "OK" })");
         },
         "UIPack/MainUI/components/ConformView.json: element \"ButtonOk\" is a text, not a button"},
        {"missing element",
         [](BrokenPackage& p) {
             p.Replace("components/CommonLoading.json", "\"name\": \"t1\"", "\"name\": \"t2\"");
         },
         "UIPack/MainUI/components/CommonLoading.json: transition \"t1\" is missing"},
        {"list of the wrong items",
         [](BrokenPackage& p) {
             p.Replace("components/GetGoodsView.json", "\"item\": \"RewardItem\"",
                       "\"item\": \"Btn\"");
         },
         "UIPack/MainUI/components/GetGoodsView.json: element \"ListMain\" must be a list of "
         "RewardItem items"},
        {"missing item",
         [](BrokenPackage& p) {
             p.Replace("package.json", R"({ "name": "ConformView", "id": "9v0z3f" },)", "");
         },
         "UIPack/MainUI/package.json: no component ConformView at ui://mm1q0b9k9v0z3f"},
        {"item not a button",
         [](BrokenPackage& p) {
             p.Replace("components/RewardItem.json", "\"extension\": \"Button\",", "");
         },
         "UIPack/MainUI/components/RewardItem.json: RewardItem must have the extension \"Button\""},
        {"image that does not decode",
         [](BrokenPackage& p) {
             p.Write("images.json", R"([{ "name": "pic", "id": "pic001", "file": "pic.png" }])");
             std::filesystem::create_directories(p.dir / "UIPack/MainUI/images");
             p.Write("images/pic.png", "not a picture");
         },
         "UIPack/MainUI/images.json: images[0]: images/pic.png does not decode"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.breakIt(*this);
        engine::Scene scene;
        uitest::MainUiScope ui(scene, dir.string());
        EXPECT_FALSE(ui.ok) << c.what;
        EXPECT_NE(ui.error.find(c.message), std::string::npos) << c.what << ": " << ui.error;
        EXPECT_EQ(ui.error.find('\n'), std::string::npos) << c.what;
        EXPECT_FALSE(UIManager::initialized()) << c.what;
        TearDown();
    }
}

}  // namespace
