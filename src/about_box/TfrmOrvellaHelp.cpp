#include "about_box/TfrmOrvellaHelp.h"
#include "platform/ui/FontFallback.h"

#include "about_box/CentreOnOwner.h"
#include "about_box/LinkOpener.h"
#include "about_box/WebSite.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ModalDialog.h"
#include "ui_TfrmOrvellaHelp.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

// The logo lives in this library's resource file; a static library's resources must be
// registered by hand, or the linker drops them. Outside any namespace, as Q_INIT_RESOURCE needs.
static void RegisterAboutBoxResources() {
  Q_INIT_RESOURCE(about_box);
}

namespace {

// The form's fonts are given in pixels, which a .ui file cannot hold (it stores point sizes), so
// they are set here. Where Tahoma is missing Qt picks the nearest family it has.
QFont TahomaFont(int pixelSize) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixelSize);
  return font;
}

void MakeLink(QLabel* label) {
  QFont font = TahomaFont(13);
  font.setUnderline(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label->setPalette(palette);
}

} // namespace

TfrmOrvellaHelp::TfrmOrvellaHelp(QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmOrvellaHelp>()) {
  RegisterAboutBoxResources();
  ui->setupUi(this);
  setFixedSize(533, 317);
  setFont(TahomaFont(11));

  for (QLabel* label : {ui->Label1, ui->Label2, ui->Label4, ui->Label3})
    label->setFont(TahomaFont(13));
  MakeLink(ui->lblContactLink);
  MakeLink(ui->lblDownloadLink);
  platform::UseAvailableFonts(this);

  ui->lblContactLink->setToolTip(about_box::ContactLinkHint());
  ui->lblDownloadLink->setToolTip(about_box::DownloadLinkHint());
  ui->Image1->setToolTip(about_box::LogoHint());
  ui->Image1->setPictureFile(QStringLiteral(":/about_box/OrvellaLogo.jpg"));

  connect(ui->lblContactLink, &about_box::ClickableLabel::clicked, this,
          &TfrmOrvellaHelp::lblContactLinkClick);
  connect(ui->lblDownloadLink, &about_box::ClickableLabel::clicked, this,
          &TfrmOrvellaHelp::lblDownloadLinkClick);
  connect(ui->Image1, &about_box::ClickableLabel::clicked, this,
          &TfrmOrvellaHelp::lblDownloadLinkClick);
  connect(ui->Button1, &QPushButton::clicked, this, [this] { done(mrOk); });

  // The group box takes no focus, so the Close button is the first control that does.
  ui->Button1->setFocus();
}

TfrmOrvellaHelp::~TfrmOrvellaHelp() = default;

bool TfrmOrvellaHelp::OpenLink(const QString& address) {
  const int result = about_box::OpenWithDesktop(address);
  if (about_box::LinkOpened(result))
    return true;
  platform::ShowPlainMessage(about_box::LinkFailureMessage(result));
  return false;
}

void TfrmOrvellaHelp::lblContactLinkClick() {
  OpenLink(about_box::ContactPageAddress());
}

void TfrmOrvellaHelp::lblDownloadLinkClick() {
  OpenLink(about_box::DownloadPageAddress());
}

void TfrmOrvellaHelp::reject() {
  done(mrCancel);
}

void TfrmOrvellaHelp::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmOrvellaHelp::showEvent(QShowEvent* event) {
  QWidget* owner = parentWidget();
  if (!event->spontaneous() && owner) {
    const QWidget* ownerWindow = owner->window();
    const QRect desktop = ownerWindow->screen()->virtualGeometry();
    move(about_box::CentreOnOwner(ownerWindow->frameGeometry(), frameGeometry().size(), desktop));
  }
  QDialog::showEvent(event);
}

void ShowAboutBox(QWidget* owner) {
  // A QPointer, because the owner may be destroyed while the box is open (the program ending
  // inside the nested event loop) and then takes the box with it.
  QPointer<TfrmOrvellaHelp> box = new TfrmOrvellaHelp(owner);
  platform::RunModal(*box);
  delete box.data();
}
