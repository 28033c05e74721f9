#pragma once
// The camera's "Format" dialog (pixel format and frame size) and its "Settings" dialog (the same
// and the frame rate), both from the modes that the open device offers. The dialog only chooses;
// the caller applies the choice.
//
// Main thread. Holds a copy of the modes it was given.
#include "video/dialogs/CameraAccess.h"

#include <QDialog>

class QComboBox;

namespace video::dialogs {

class VideoModeDialog : public QDialog {
  Q_OBJECT
public:
  // current (when given and offered) is preselected; withRate adds the frame rate list. Without
  // it, the chosen format and size keep the current frame rate where they offer it, else take
  // their fastest.
  VideoModeDialog(std::vector<StreamMode> modes, std::optional<StreamMode> current, bool withRate,
                  const QString& title, QWidget* parent = nullptr);

  // The mode the lists show now.
  StreamMode Selected() const;

  QComboBox* FormatList() const { return formats_; }
  QComboBox* SizeList() const { return sizes_; }
  QComboBox* RateList() const { return rates_; } // nullptr without the rate list

private:
  void FillSizes();
  void FillRates();
  std::vector<StreamMode> Matching(bool sameSize) const;

  std::vector<StreamMode> modes_;
  std::optional<StreamMode> current_;
  QComboBox* formats_ = nullptr;
  QComboBox* sizes_ = nullptr;
  QComboBox* rates_ = nullptr;
};

} // namespace video::dialogs
