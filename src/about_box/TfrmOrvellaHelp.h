#pragma once
// The about box: the program's version, the maker's contact and download links, and the logo,
// which also leads to the download page. It keeps no state: ShowAboutBox builds one, shows it
// modally over its owner and frees it each time it is asked for. Main thread only.
#include <QDialog>
#include <memory>

namespace Ui {
class TfrmOrvellaHelp;
}

class TfrmOrvellaHelp : public QDialog {
  Q_OBJECT
public:
  // What exec() returns: the Close button gives mrOk; the close box and Alt+F4 give mrCancel.
  static constexpr int mrOk = 1;
  static constexpr int mrCancel = 2;

  // Builds the box hidden, as a child of owner (the main window), which frees it if nobody else
  // does. The controls carry the names of the form: GroupBox1, Label1..Label4, lblContactLink,
  // lblDownloadLink, Image1, Button1.
  explicit TfrmOrvellaHelp(QWidget* owner);
  ~TfrmOrvellaHelp() override;

  // Hands address to the desktop's default handler (about_box::OpenWithDesktop). True when it was
  // taken; otherwise shows the failure in a plain message box and returns false once the user has
  // closed it. The about box stays open either way.
  bool OpenLink(const QString& address);

public slots:
  void lblContactLinkClick();  // opens the contact page
  void lblDownloadLinkClick(); // opens the download page (the download link and the logo)

  // The close box and Alt+F4 end the box with mrCancel.
  void reject() override;

protected:
  // Esc does nothing: the box has no cancel button.
  void keyPressEvent(QKeyEvent* event) override;
  // Centres the box on its owner as it is shown.
  void showEvent(QShowEvent* event) override;

private:
  std::unique_ptr<Ui::TfrmOrvellaHelp> ui;
};

// The main window's "About Orvella": builds a new about box owned by owner, shows it modally and
// frees it when it closes. Nothing refers to the box afterwards. Main thread.
void ShowAboutBox(QWidget* owner);
