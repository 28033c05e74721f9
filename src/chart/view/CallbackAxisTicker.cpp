#include "chart/view/CallbackAxisTicker.h"

namespace chart::view {

QString CallbackAxisTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                         int precision) {
  if (label_)
    return label_(tick);
  return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
}

} // namespace chart::view
