/*
 * Builds cascading lists from a fixed set of stream modes: the format list holds each distinct
 * format, the size list the distinct sizes of the chosen format, and the optional rate list the
 * distinct rates of that format and size, fastest first. A change in one list refills the lists
 * below it, keeping the previous choice where it is still offered, else the current mode's, else
 * the first entry. Selected maps the choices back to one of the given modes.
 */
#include "video/dialogs/VideoModeDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPoint>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSize>
#include <QVBoxLayout>

#include <algorithm>

namespace video::dialogs {
namespace {

QString SizeText(int width, int height) {
  return QStringLiteral("%1 x %2").arg(width).arg(height);
}

QString RateText(int num, int den) {
  // The rate is num/den frames per second with four significant digits, so 30000/1001 shows as
  // "29.97 fps"; a zero denominator shows "0 fps".
  return QStringLiteral("%1 fps").arg(den > 0 ? double(num) / den : 0.0, 0, 'g', 4);
}

// Compares frame rates as fractions, without rounding.
bool FasterThan(const StreamMode& a, const StreamMode& b) {
  // Cross-multiplied in 64 bits: 30000/1001 against 30/1 compares 30000 with 30030, so it counts
  // as slower.
  return static_cast<long long>(a.fpsNum) * b.fpsDen > static_cast<long long>(b.fpsNum) * a.fpsDen;
}

bool SameRate(const StreamMode& a, const StreamMode& b) {
  // Equal as fractions, so 60/2 counts as the same rate as 30/1.
  return static_cast<long long>(a.fpsNum) * b.fpsDen == static_cast<long long>(b.fpsNum) * a.fpsDen;
}

// Selects the entry whose data is value, else the first.
void Choose(QComboBox* list, const QVariant& value) {
  const int index = list->findData(value);
  list->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

VideoModeDialog::VideoModeDialog(std::vector<StreamMode> modes, std::optional<StreamMode> current,
                                 bool withRate, const QString& title, QWidget* parent)
    : QDialog(parent), modes_(std::move(modes)), current_(std::move(current)) {
  setWindowTitle(title);

  formats_ = new QComboBox;
  formats_->setObjectName("format");
  sizes_ = new QComboBox;
  sizes_->setObjectName("size");
  auto* form = new QFormLayout;
  form->addRow(tr("Pixel format:"), formats_);
  form->addRow(tr("Frame size:"), sizes_);
  if (withRate) {
    rates_ = new QComboBox;
    rates_->setObjectName("rate");
    form->addRow(tr("Frame rate:"), rates_);
  }

  // Duplicates are skipped, so each format appears once, in the order of its first mode.
  for (const StreamMode& mode : modes_) {
    const QString format = QString::fromStdString(mode.format);
    if (formats_->findData(format) < 0)
      formats_->addItem(format, format);
  }
  if (current_)
    Choose(formats_, QString::fromStdString(current_->format));
  FillSizes();

  connect(formats_, &QComboBox::currentIndexChanged, this, &VideoModeDialog::FillSizes);
  connect(sizes_, &QComboBox::currentIndexChanged, this, &VideoModeDialog::FillRates);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setEnabled(!modes_.empty());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

std::vector<StreamMode> VideoModeDialog::Matching(bool sameSize) const {
  const std::string format = formats_->currentData().toString().toStdString();
  // With an empty size list the data is invalid and matches no mode, so Matching(true) then
  // returns nothing.
  const QSize size = sizes_->currentData().toSize();
  std::vector<StreamMode> found;
  for (const StreamMode& mode : modes_) {
    if (mode.format == format
        && (!sameSize || (mode.width == size.width() && mode.height == size.height())))
      found.push_back(mode);
  }
  return found;
}

void VideoModeDialog::FillSizes() {
  // Keep the size shown before when the new format offers it, else the current mode's.
  const QVariant shown = sizes_->currentData();
  // Blocks currentIndexChanged while the list is cleared and refilled, so FillRates runs once at
  // the end rather than for each intermediate index.
  const QSignalBlocker block(sizes_);
  sizes_->clear();
  for (const StreamMode& mode : Matching(false)) {
    const QSize size(mode.width, mode.height);
    if (sizes_->findData(size) < 0)
      sizes_->addItem(SizeText(mode.width, mode.height), size);
  }
  if (shown.isValid())
    Choose(sizes_, shown);
  else if (current_)
    Choose(sizes_, QSize(current_->width, current_->height));
  FillRates();
}

void VideoModeDialog::FillRates() {
  if (!rates_)
    return;
  const QVariant shown = rates_->currentData();
  const QSignalBlocker block(rates_);
  rates_->clear();
  std::vector<StreamMode> matching = Matching(true);
  // A stable sort keeps modes of equal rate in their given order, so the first of them supplies
  // the entry.
  std::stable_sort(matching.begin(), matching.end(), FasterThan);
  for (const StreamMode& mode : matching) {
    // Rates are keyed by numerator and denominator, so 30/1 and 60/2 become two entries with the
    // same text.
    const QPoint rate(mode.fpsNum, mode.fpsDen);
    if (rates_->findData(rate) < 0)
      rates_->addItem(RateText(mode.fpsNum, mode.fpsDen), rate);
  }
  if (shown.isValid())
    Choose(rates_, shown);
  else if (current_)
    Choose(rates_, QPoint(current_->fpsNum, current_->fpsDen));
}

StreamMode VideoModeDialog::Selected() const {
  std::vector<StreamMode> matching = Matching(true);
  // Nothing matches only when no modes were given, since a non-empty list always has a format and
  // size selected; the current mode, or a default one, is returned then.
  if (matching.empty())
    return current_.value_or(StreamMode{});
  if (rates_) {
    const QPoint rate = rates_->currentData().toPoint();
    for (const StreamMode& mode : matching) {
      if (mode.fpsNum == rate.x() && mode.fpsDen == rate.y())
        return mode;
    }
  }
  // Without a rate list, or with no exact rate match, a mode at the current rate is kept, compared
  // as fractions.
  if (current_) {
    for (const StreamMode& mode : matching) {
      if (SameRate(mode, *current_))
        return mode;
    }
  }
  // With FasterThan as the ordering, the minimum is the fastest mode, and ties go to the first.
  return *std::min_element(matching.begin(), matching.end(), FasterThan);
}

} // namespace video::dialogs
