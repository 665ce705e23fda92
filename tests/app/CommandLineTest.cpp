// The command line of autoplay, the level limit and the level preview: what each flag sets, and the
// wrong uses that stop with status 2 and say which flag was wrong.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using app::ParseCommandLine;

// Checks the defaults without autoplay flags, then the flags together, each style of the bot, and
// a level limit by itself.
TEST(AutoplayCommandLine, FlagsReachTheRunOptions) {
  app::ParseResult plain = ParseCommandLine({"--headless"});
  // Ends the test if the arguments were refused, printing the parser's own message as the reason.
  ASSERT_TRUE(plain.run) << plain.output;
  EXPECT_FALSE(plain.options.autoplay);
  EXPECT_FALSE(plain.options.levels.has_value());
  EXPECT_FALSE(plain.options.preview);

  app::ParseResult played = ParseCommandLine({"--headless", "--autoplay", "--levels", "5", "--seed", "3"});
  ASSERT_TRUE(played.run) << played.output;
  EXPECT_TRUE(played.options.autoplay);
  EXPECT_FALSE(played.options.autoplayPassive) << "the bot fights unless told otherwise";
  // levels may hold no value, and an empty one never equals 5, so this also proves that the flag
  // was taken.
  EXPECT_EQ(played.options.levels, 5);
  EXPECT_EQ(played.options.seed, 3u);

  for (const char* style : {"--autoplay=passive", "--autoplay=fight"}) {
    app::ParseResult styled = ParseCommandLine({"--headless", style});
    ASSERT_TRUE(styled.run) << styled.output;
    EXPECT_TRUE(styled.options.autoplay) << style;
    // Both spellings turn the bot on, but only the passive one may set autoplayPassive, so the
    // expected value comes from the flag's text.
    EXPECT_EQ(styled.options.autoplayPassive, std::string(style) == "--autoplay=passive") << style;
  }

  app::ParseResult limited = ParseCommandLine({"--levels", "1"});
  ASSERT_TRUE(limited.run) << limited.output;
  EXPECT_FALSE(limited.options.autoplay) << "a level limit works without the bot";
  EXPECT_EQ(limited.options.levels, 1);
}

// Reads 640x480 as width then height, and falls back to 1024 by 768 when no size is given.
TEST(AutoplayCommandLine, PreviewTakesItsLevelFileAndSize) {
  app::ParseResult sized = ParseCommandLine({"preview", "--level", "Level_1_", "--out", "a.png", "--size", "640x480"});
  ASSERT_TRUE(sized.run) << sized.output;
  EXPECT_TRUE(sized.options.preview);
  EXPECT_EQ(sized.options.previewLevel, "Level_1_");
  EXPECT_EQ(sized.options.previewOut, "a.png");
  EXPECT_EQ(sized.options.previewWidth, 640);
  EXPECT_EQ(sized.options.previewHeight, 480);

  // The program's own options may follow the subcommand, and the size has a default.
  app::ParseResult defaults = ParseCommandLine({"preview", "--level", "L", "--out", "B.PNG", "--content", "."});
  // The capital ending of B.PNG is accepted like a lower-case one.
  ASSERT_TRUE(defaults.run) << defaults.output;
  EXPECT_EQ(defaults.options.contentDir, ".");
  EXPECT_EQ(defaults.options.previewWidth, 1024);
  EXPECT_EQ(defaults.options.previewHeight, 768);
}

// One refused command line and the flag its message must name; that flag also becomes part of the
// test's name.
struct WrongUse {
  std::vector<std::string> arguments;
  std::string mentions;
};

class AutoplayWrongUseTest : public ::testing::TestWithParam<WrongUse> {};

// Besides refusing to run, the parser must return status 2 and print the usage text along with the
// flag.
TEST_P(AutoplayWrongUseTest, StopsWithStatusTwoNamingTheFlag) {
  app::ParseResult parsed = ParseCommandLine(GetParam().arguments);
  EXPECT_FALSE(parsed.run);
  EXPECT_EQ(parsed.exitCode, 2);
  EXPECT_NE(parsed.output.find(GetParam().mentions), std::string::npos) << parsed.output;
  EXPECT_NE(parsed.output.find("Usage:"), std::string::npos) << parsed.output;
}

// A level limit has to be a whole number above zero, and a preview needs both a level and an
// output with a name before .png. The last row blames --headless for standing ahead of the
// subcommand. Test names drop the two dashes and add the row's index, as flags repeat: the second
// row becomes levels_1.
INSTANTIATE_TEST_SUITE_P(
    Flags, AutoplayWrongUseTest,
    ::testing::Values(WrongUse{{"--autoplay=sleepy"}, "--autoplay"}, WrongUse{{"--levels", "0"}, "--levels"}, WrongUse{{"--levels", "two"}, "--levels"},
                      WrongUse{{"--levels", "-1"}, "--levels"}, WrongUse{{"preview", "--out", "a.png"}, "--level"},
                      WrongUse{{"preview", "--level", "Level_1_"}, "--out"},
                      WrongUse{{"preview", "--level", "Level_1_", "--out", "a.jpg"}, "--out"},
                      WrongUse{{"preview", "--level", "Level_1_", "--out", ".png"}, "--out"},
                      WrongUse{{"preview", "--level", "Level_1_", "--out", "a.png", "--size", "10x10"}, "--size"},
                      WrongUse{{"preview", "--level", "Level_1_", "--out", "a.png", "--size", "big"}, "--size"},
                      WrongUse{{"--headless", "preview", "--level", "Level_1_", "--out", "a.png"}, "--headless"}),
    [](const auto& info) { return info.param.mentions.substr(2) + "_" + std::to_string(info.index); });

}  // namespace
