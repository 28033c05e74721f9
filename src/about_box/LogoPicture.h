#pragma once
// A clickable picture that decodes its image file only when it is first drawn, then draws it at
// its own size from the top-left corner, unscaled; what overhangs the widget is cut off. It is a
// label so that it clicks like the links beside it; it shows no text. Main thread; owned by its
// parent widget.
#include "about_box/ClickableLabel.h"

#include <QImage>

namespace about_box {

class LogoPicture : public ClickableLabel {
  Q_OBJECT
public:
  explicit LogoPicture(QWidget* parent = nullptr);

  // The image file (a resource path or a file name); decoded on the next first paint.
  void setPictureFile(const QString& file);
  // Whether the file has been decoded, successfully or not.
  bool isDecoded() const { return decoded_; }
  // The decoded picture; null before the first paint or when the file cannot be read.
  const QImage& picture() const { return picture_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString file_;
  QImage picture_;
  bool decoded_ = false;
};

} // namespace about_box
