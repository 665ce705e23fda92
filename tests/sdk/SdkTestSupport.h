#pragma once
// Frames on a virtual clock with the main-thread hand-off that delivers the stand-ins' answers, a
// temporary data folder for their JSON-lines files, and a reader for those files.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/task/MainThreadDispatcher.h"
#include "game/data/SaveTestSupport.h"
#include "support/FrameDriver.h"

namespace sdk_test {

class SdkFrames : public ::testing::Test {
 protected:
  SdkFrames() { driver.loop().AddSystem(&engine::task::MainThreadDispatcher::Shared()); }
  ~SdkFrames() override {
    driver.loop().RemoveSystem(&engine::task::MainThreadDispatcher::Shared());
    engine::task::MainThreadDispatcher::Shared().Drain();
  }
  void Frames(int count) { driver.Frames(count); }
  void RunFor(double seconds) { driver.RunFor(seconds); }
  double Now() const { return engine::time::Time::realtimeSinceStartup(); }

  save_test::TempDataFolder folder;
  testing_support::FrameDriver driver;
};

// Every line of a JSON-lines file, parsed; a line that does not parse fails the test.
inline std::vector<nlohmann::ordered_json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << file << ": " << line;
    lines.push_back(parsed);
  }
  return lines;
}

}  // namespace sdk_test
