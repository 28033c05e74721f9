#pragma once
// Test cameras: GStreamer source descriptions that stand in for the default camera through
// ORVELLA_CAMERA, and a scope that sets the variable for one test.
#include <cstdlib>
#include <optional>
#include <string>

namespace test {

// A live 320 x 120 picture: black, with a white 20 x 20 square whose top left corner is at
// column 100, row 40, so the spot's centre is (109.5, 49.5). It ends on caps, as people write
// such descriptions.
inline constexpr const char* kSpotCamera =
    "videotestsrc is-live=true pattern=solid-color foreground-color=0xffffffff "
    "! video/x-raw,width=20,height=20,framerate=30/1 "
    "! videobox fill=black left=-100 top=-40 right=-200 bottom=-60 ! video/x-raw,format=BGRx";

// Sets ORVELLA_CAMERA (nullptr: unsets it) for the scope's life and restores what was there.
class CameraEnvironment {
public:
  explicit CameraEnvironment(const char* description) {
    if (const char* old = std::getenv("ORVELLA_CAMERA"))
      previous_ = old;
    if (description)
      setenv("ORVELLA_CAMERA", description, 1);
    else
      unsetenv("ORVELLA_CAMERA");
  }
  ~CameraEnvironment() {
    if (previous_)
      setenv("ORVELLA_CAMERA", previous_->c_str(), 1);
    else
      unsetenv("ORVELLA_CAMERA");
  }
  CameraEnvironment(const CameraEnvironment&) = delete;
  CameraEnvironment& operator=(const CameraEnvironment&) = delete;

private:
  std::optional<std::string> previous_;
};

} // namespace test
