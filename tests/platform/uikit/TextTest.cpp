#include <gtest/gtest.h>

#include "platform/uikit/RichTextField.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/UiFixture.h"

namespace uikittest {
namespace {

using uikit::AutoSize;
using uikit::Color;
using uikit::TextField;

// A text of the test font at 40 units.
std::shared_ptr<TextField> Text(const std::string& s, AutoSize autoSize = AutoSize::Width,
                                float width = 0) {
    auto t = std::make_shared<TextField>();
    uikit::TextStyle style;
    style.fontSize = 40;
    style.autoSize = autoSize;
    t->SetStyle(style);
    if (width > 0) t->SetSize(width, 100);
    t->SetText(s);
    return t;
}

TEST_F(UiTest, ChineseLettersAreLaidOutAtTheirFontWidths) {
    if (!ui.metrics().ok()) GTEST_SKIP() << "no font on this system";
    auto cjk = Text("禅模式"), latin = Text("iii");
    // A Chinese letter is as wide as the size; the box follows the text.
    EXPECT_NEAR(cjk->width(), 120, 6);
    EXPECT_LT(latin->width(), cjk->width() / 2);
    EXPECT_EQ(cjk->size(), cjk->textSize());
    EXPECT_EQ(cjk->layout().lines.size(), 1u);
}

TEST_F(UiTest, LinesWrapBetweenChineseLettersAndAtSpacesButNeverBeforeClosingPunctuation) {
    struct Case {
        const char* text;
        float width;
        size_t lines;
    } cases[] = {
        {"一二三四五六七八九十", 170, 3},  // 4 + 4 + 2 letters of 40
        {"aa bb", 80, 2},
        {"第一行\n第二行", 500, 2},
        {"一二三四，五", 170, 2},  // the comma goes with the letter before it
    };
    for (const Case& c : cases) {
        auto t = Text(c.text, AutoSize::Height, c.width);
        EXPECT_EQ(t->layout().lines.size(), c.lines) << c.text;
        for (const auto& line : t->layout().lines) EXPECT_LE(line.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(t->height(), t->layout().height) << c.text;
        EXPECT_FLOAT_EQ(t->width(), c.width) << c.text;
    }
    auto comma = Text("一二三四，五", AutoSize::Height, 170);
    EXPECT_EQ(comma->layout().letters[3].line, 1);
    EXPECT_EQ(comma->layout().letters[4].line, 1);
    auto words = Text("aa bb", AutoSize::Height, 80);
    EXPECT_EQ(words->layout().letters[3].codepoint, 'b');
    EXPECT_EQ(words->layout().letters[3].line, 1);
    EXPECT_FLOAT_EQ(words->layout().letters[3].x, 0);  // the space stays at the end of line 0
}

// The letters of each line, as text.
std::vector<std::u32string> Lines(const uikit::TextLayout& layout) {
    std::vector<std::u32string> lines(layout.lines.size());
    for (const auto& l : layout.letters)
        lines[static_cast<size_t>(l.line)] += static_cast<char32_t>(l.codepoint);
    return lines;
}

// At every width, no line ends with an opening mark or starts with a closing one: the resume
// question's "(" stays with what it opens.
TEST_F(UiTest, NoLineEndsWithAnOpeningOrStartsWithAClosingMark) {
    const std::u32string opening = U"(（《「“[", closing = U")）》」”]，。！？、：；,.!?";
    for (const char* text :
         {"您有未结束的游戏存档，是否继续?(点击取消则开始新游戏)",
          "获得「圆形炸弹」和《彩虹》（限时）！“加油”。", "Score (today): 120, best 300!"})
        for (float width = 200; width <= 900; width += 20) {  // wider than any word
            auto t = Text(text, AutoSize::Height, width);
            for (const std::u32string& line : Lines(t->layout())) {
                ASSERT_FALSE(line.empty());
                const char32_t first = line.front(), last = line.back();
                EXPECT_EQ(opening.find(last), std::u32string::npos) << text << " at " << width;
                EXPECT_EQ(closing.find(first), std::u32string::npos) << text << " at " << width;
            }
        }
}

// A break between the letters of a short phrase moves back to the punctuation before it.
TEST_F(UiTest, AShortPhraseAfterAPunctuationMarkStaysWhole) {
    auto thanks =
        Text("横幅广告已关闭，禅模式已解锁！感谢支持", AutoSize::Height, 640);  // 16 letters a line
    EXPECT_EQ(Lines(thanks->layout()),
              (std::vector<std::u32string>{U"横幅广告已关闭，禅模式已解锁！", U"感谢支持"}));
    // A longer phrase is broken where the line is full.
    auto longer = Text("一二三四五六七八九十", AutoSize::Height, 170);
    EXPECT_EQ(Lines(longer->layout()),
              (std::vector<std::u32string>{U"一二三四", U"五六七八", U"九十"}));
    // Words of Latin letters are never split while a space allows a break.
    auto words = Text("sand falls down", AutoSize::Height, 200);
    for (const std::u32string& line : Lines(words->layout()))
        EXPECT_TRUE(line == U"sand " || line == U"falls " || line == U"down" ||
                    line == U"sand falls ")
            << line.size();
}

TEST_F(UiTest, ShrinkMakesALongTextFitItsBox) {
    auto t = Text("一二三四五六七八九十", AutoSize::Shrink, 200);
    EXPECT_LE(t->textSize().x, 200);
    EXPECT_EQ(t->size(), (Vec2{200, 100}));
}

TEST_F(UiTest, RichTextColoursItsRuns) {
    auto screen = Make("Screen");
    auto* rich = screen->GetChild<uikit::RichTextField>("Rich");
    EXPECT_EQ(rich->shownText(), "还差3次");
    const auto& letters = rich->layout().letters;
    ASSERT_EQ(letters.size(), 4u);
    const Color red{0xe7 / 255.0f, 0x3d / 255.0f, 0x3d / 255.0f, 1};
    EXPECT_EQ(letters[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(letters[2].color, red);
    EXPECT_EQ(letters[3].color, (Color{0, 0, 0, 1}));
    // Sizes nest inside colours; what is not markup stays as it is.
    rich->SetText("[color=#ffffff]a[size=20]b[/size]c[/color][b]d[color=bad]e");
    EXPECT_EQ(rich->shownText(), "abc[b]d[color=bad]e");
    EXPECT_FLOAT_EQ(rich->layout().letters[1].size, 20);
    EXPECT_EQ(rich->layout().letters[2].color, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(rich->layout().letters[2].size, 32);
}

TEST_F(UiTest, TemplateTextShowsItsVariablesOrTheirDefaults) {
    auto screen = Make("Screen");
    auto* counter = screen->GetChild<TextField>("Counter");
    EXPECT_EQ(counter->shownText(), "剩余0次");
    counter->SetVar("num", "3");
    counter->FlushVars();
    EXPECT_EQ(counter->shownText(), "剩余3次");
    EXPECT_EQ(counter->text(), "剩余{num=0}次");
    const std::string digits = "12345";
    counter->SetVar("num", std::string_view(digits).substr(1, 2));  // a part of a longer text
    EXPECT_EQ(counter->shownText(), "剩余23次");
    EXPECT_EQ(TextField::FillTemplate("{name}{num=0001}", {{"name", "abcd"}}), "abcd0001");
    EXPECT_EQ(TextField::FillTemplate("a{b", {}), "a{b");
}

TEST_F(UiTest, TypingGoesToTheFocusedInputUpToItsLength) {
    auto window = ShowWindow("Screen");
    auto* name = window->contentPane()->GetChild<uikit::TextInput>("Name");
    int changes = 0;
    name->onChanged.Add([&] { ++changes; });
    EXPECT_EQ(name->shownText(), "名字");  // the prompt while empty
    EXPECT_EQ(name->text(), "");
    ui.OnTextInput("x");  // nothing has the focus yet
    EXPECT_EQ(name->text(), "");
    Tap(*name);
    EXPECT_TRUE(name->focused());
    ui.OnTextInput("ab 中文");
    EXPECT_EQ(name->text(), "ab 中文");
    ui.OnTextInput("字字");  // five letters at most
    EXPECT_EQ(name->text(), "ab 中文");
    ui.OnKey(uikit::Key::Backspace);
    EXPECT_EQ(name->text(), "ab 中");
    EXPECT_EQ(changes, 2);
    name->SetText("code");  // set by code: no changed event
    EXPECT_EQ(changes, 2);
    Tap({540, 2300});  // a touch elsewhere takes the focus away
    EXPECT_FALSE(name->focused());
}

// The window's typed text comes from the system as it is; what is not UTF-8 never reaches the
// field, whose text goes into JSON files and the backend.
TEST_F(UiTest, TypedBytesThatAreNotUtf8AreDropped) {
    auto window = ShowWindow("Screen");
    auto* name = window->contentPane()->GetChild<uikit::TextInput>("Name");
    Tap(*name);
    int changes = 0;
    name->onChanged.Add([&] { ++changes; });
    ui.OnTextInput("\xFF\xC0\x80");  // a stray byte, an overlong NUL
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(changes, 0);
    ui.OnTextInput("a\xE4\xB8" "b\xED\xA0\x80" "中");  // a cut-off letter, a surrogate
    EXPECT_EQ(name->text(), "ab中");
}

TEST_F(UiTest, ASliderFollowsTheFingerAlongItsBar) {
    auto window = ShowWindow("Screen");
    auto* volume = window->contentPane()->GetChild<uikit::Slider>("Volume");
    EXPECT_FLOAT_EQ(volume->value(), 50);
    auto* bar = volume->GetChild("bar");
    EXPECT_FLOAT_EQ(bar->width(), 300);
    EXPECT_EQ(volume->GetChild("title")->text(), "50");
    std::vector<float> seen;
    volume->onChanged.Add([&] { seen.push_back(volume->value()); });
    const uikit::Rect box = volume->BoundsInRoot();
    Press({box.x + 150, box.y + 30});  // a quarter along
    MoveTo({box.x + 451, box.y + 30});
    MoveTo({box.x + 900, box.y + 500});  // beyond the end, and off the slider
    Release({box.x + 900, box.y + 500});
    EXPECT_EQ(seen, (std::vector<float>{25, 75, 100}));
    EXPECT_FLOAT_EQ(bar->width(), 600);
    EXPECT_FLOAT_EQ(volume->GetChild("grip")->x(), 570);  // centred on the end of the bar
    volume->SetValue(-5);  // by code: clamped, no event
    EXPECT_FLOAT_EQ(volume->value(), 0);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace uikittest
