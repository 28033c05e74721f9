// Draws the about box's logo: the program's name beside a red laser spot on a dark ground, 444 x 85
// pixels, saved as a baseline JPEG. Run once; the picture, not this program, ships with Orvella.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_logo <output.jpg>\n");
    return 2;
  }
  QGuiApplication app(argc, argv); // fonts need the application object

  QImage logo(444, 85, QImage::Format_RGB32);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient ground(0, 0, 0, 85);
  ground.setColorAt(0.0, QColor(24, 28, 40));
  ground.setColorAt(1.0, QColor(6, 8, 14));
  painter.fillRect(logo.rect(), ground);

  // The spot: a hot white core fading through red into the dark, like a laser on a screen.
  const QPointF spot(52, 42.5);
  QRadialGradient glow(spot, 38);
  glow.setColorAt(0.0, QColor(255, 245, 240));
  glow.setColorAt(0.12, QColor(255, 60, 40));
  glow.setColorAt(0.45, QColor(200, 0, 0, 140));
  glow.setColorAt(1.0, QColor(120, 0, 0, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(spot, 38, 38);

  // Dashed cross hairs through the spot, as the program draws them on the video.
  QPen dashes(QColor(230, 230, 230), 1, Qt::CustomDashLine);
  dashes.setDashPattern({5, 5});
  painter.setPen(dashes);
  painter.drawLine(QPointF(spot.x(), 4), QPointF(spot.x(), 81));
  painter.drawLine(QPointF(8, spot.y()), QPointF(96, spot.y()));

  QFont name(QStringLiteral("DejaVu Sans"));
  name.setPixelSize(50);
  name.setBold(true);
  painter.setFont(name);
  painter.setPen(QColor(245, 245, 250));
  painter.drawText(QRectF(112, 0, 320, 62), Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("Orvella"));

  QFont line(QStringLiteral("DejaVu Sans"));
  line.setPixelSize(13);
  painter.setFont(line);
  painter.setPen(QColor(255, 90, 70));
  painter.drawText(QRectF(114, 62, 320, 20), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("laser spot position over time"));
  painter.end();

  if (!logo.save(QString::fromLocal8Bit(argv[1]), "JPEG", 90)) {
    std::fprintf(stderr, "make_logo: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
