#pragma once
// The camera's own dialogs, by the names the capture component gives them, and a set of them
// (bit n stands for value n). The values are fixed: the menu handlers pass them by number.
#include <cstdint>

namespace video::dialogs {

enum TVLDSCaptureDialog {
  cdVideoFormat = 0,     // pixel format and frame size
  cdVideoSource = 1,     // the camera's own controls: exposure, focus, zoom...
  cdVideoDisplay = 2,    // never offered: there is no Linux counterpart
  cdVideoCapture = 3,    // image controls: brightness, contrast, gain, white balance...
  cdTVTuner = 4,         // never offered
  cdVideoCapturePin = 5, // pixel format, frame size and frame rate
};

class TVLDSCaptureDialogs {
public:
  constexpr TVLDSCaptureDialogs() = default;
  constexpr explicit TVLDSCaptureDialogs(std::uint32_t bits) : bits_(bits) {}

  constexpr bool Contains(TVLDSCaptureDialog dialog) const {
    return (bits_ >> static_cast<unsigned>(dialog)) & 1u;
  }
  constexpr void Include(TVLDSCaptureDialog dialog) {
    bits_ |= 1u << static_cast<unsigned>(dialog);
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr bool operator==(const TVLDSCaptureDialogs&) const = default;

private:
  std::uint32_t bits_ = 0;
};

} // namespace video::dialogs
