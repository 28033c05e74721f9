/*
 * Maps a requested font family to an installed one and applies that mapping across a widget tree;
 * only Tahoma has fallbacks, and they are tried in the listed order.
 */
#include "platform/ui/FontFallback.h"

#include <QFontDatabase>
#include <QWidget>

namespace platform {

QString AvailableFamily(const QString& family) {
  if (QFontDatabase::hasFamily(family))
    return family;
  if (family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0) {
    for (const char* fallback : {"Liberation Sans", "Arimo", "Nimbus Sans"})
      if (QFontDatabase::hasFamily(QLatin1String(fallback)))
        return QLatin1String(fallback);
  }
  return family;
}

void UseAvailableFonts(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren already walks every descendant, not just direct children; the root is put first
  // so its own font is checked too.
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    QFont font = widget->font();
    const QString available = AvailableFamily(font.family());
    if (available != font.family()) {
      font.setFamily(available);
      widget->setFont(font);
    }
  }
}

} // namespace platform
