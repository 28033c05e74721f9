#pragma once
// A JPEG picture file: the constructor creates the file, or empties an existing one, before any
// picture is made; Write compresses a picture as a baseline colour JPEG at quality 90 (Qt's JPEG
// writer) and writes it. The name is used exactly as given, no extension is added. A pipe or a
// device is never waited on: a pipe that nobody reads gives the "Cannot create file" error.
//
// Errors are platform::AppError: "Cannot create file "<full path>". <system's reason>" when the
// file cannot be created, "Stream write error" when writing fails; a file that was created
// stays empty or incomplete then. Main thread; the object owns the open file.
#include <QImage>
#include <QString>

namespace chart::view {

class JpegFile {
public:
  static constexpr int kQuality = 90;

  explicit JpegFile(const QString& fileName);
  ~JpegFile();
  JpegFile(const JpegFile&) = delete;
  JpegFile& operator=(const JpegFile&) = delete;

  void Write(const QImage& picture);

private:
  int fd_ = -1;
};

} // namespace chart::view
