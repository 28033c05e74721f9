// Saving the chart's points to data files and reading them back.
#include "main_window/TfrmMain.h"
#include "platform/DateTime.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/GuardedCall.h"
#include "platform/ui/MessageBoxes.h"
#include "samples/DataFileReader.h"
#include "samples/DataFileWriter.h"
#include "samples/DefaultFileName.h"
#include "samples/ProgramFolder.h"

#include <QFile>
#include <vector>

namespace {

// Clears the busy flag (and the busy cursor, when it was shown) on every way out of a save or a
// load, an error included.
class BusyScope {
public:
  BusyScope(std::atomic<bool>& flag, bool cursor) : flag_(flag), cursor_(cursor) {
    flag_ = true;
    if (cursor_)
      platform::SetBusyCursor(true);
  }
  ~BusyScope() {
    if (cursor_)
      platform::SetBusyCursor(false);
    flag_ = false;
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

private:
  std::atomic<bool>& flag_;
  bool cursor_;
};

} // namespace

void TfrmMain::ConnectDataHandlers() {
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  platform::ConnectGuarded(mmiSaveAs, &QAction::triggered, this, &TfrmMain::mmiSaveAsClick);
  platform::ConnectGuarded(mmiSaveToDefaultFilename, &QAction::triggered, this,
                           &TfrmMain::mmiSaveToDefaultFilenameClick);
  platform::ConnectGuarded(mniOpenFile1, &QAction::triggered, this, &TfrmMain::mniOpenFile1Click);
  timerBackup->SetOnTimer([this] { platform::RunGuarded([this] { timerBackupTimer(); }); });
}

void TfrmMain::SetUpOpenDialog() {
  // Set at every use, since both commands share the dialog; it keeps the file chosen last.
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setFileMode(QFileDialog::AnyFile); // a name that does not exist yet is taken
  OpenDialog1->setOption(QFileDialog::HideNameFilterDetails);
  OpenDialog1->setDefaultSuffix(QStringLiteral("txt"));
  // "(*.txt)" lists .txt files whatever the case of the extension; "All files (*.*)" lists all.
  // The entry selected stays as the last use left it.
  platform::SetNameFilters(*OpenDialog1, {QStringLiteral("(*.txt) (*.[tT][xX][tT])"),
                                          QStringLiteral("All files (*.*) (*)")});
  OpenDialog1->setDirectory(QString::fromStdString(samples::GetProgramFolder()));
  // The file chosen last, by either command, is offered again (in its own folder).
  if (const QString last = platform::LastChosenFile(*OpenDialog1); !last.isEmpty())
    OpenDialog1->selectFile(last);
}

void TfrmMain::SaveDataToFile(const std::string& FileName) {
  BusyScope busy(fBackingUp, true);
  chart::ChannelData& data = SLScope1->Data();
  // The count and the points come from the same display copy: it changes only on the chart's
  // refresh, which runs on this thread and so not before this save ends.
  const int n = data.GetDrawSize();
  if (n == 0)
    return;
  std::vector<double> X(static_cast<std::size_t>(n));
  std::vector<double> Y(static_cast<std::size_t>(n));
  data.GetDrawXYData(X.data(), Y.data());
  samples::DataFileWriter(fFormatSettings, fBaseValue).Write(FileName, X, Y);
}

void TfrmMain::SaveDataToDefaultFile() {
  SaveDataToFile(
      samples::DefaultFileName(samples::GetProgramFolder(), platform::NowLocal(), fFormatSettings));
}

void TfrmMain::mmiSaveAsClick() {
  SetUpOpenDialog();
  if (const auto FileName = platform::RunFileDialog(*OpenDialog1))
    SaveDataToFile(QFile::encodeName(*FileName).toStdString());
}

void TfrmMain::mmiSaveToDefaultFilenameClick() {
  SaveDataToDefaultFile();
}

void TfrmMain::timerBackupTimer() {
  if (mniAutoSaveEveryhour1->isChecked())
    SaveDataToDefaultFile();
}

void TfrmMain::mniOpenFile1Click() {
  chart::ChannelData& data = SLScope1->Data();
  if (data.GetDrawSize() > 0
      && platform::AskConfirmation(QStringLiteral("Discard current chart data?"))
             != platform::BoxAnswer::Yes)
    return;
  data.Clear();
  cbCollectData->setChecked(false);
  SetUpOpenDialog();
  const auto FileName = platform::RunFileDialog(*OpenDialog1);
  if (!FileName)
    return;
  BusyScope busy(fBackingUp, false);
  // Points stay in file order; a failing line stops the reading and the points before it stay.
  samples::DataFileReader(fFormatSettings, fBaseValue)
      .Read(QFile::encodeName(*FileName).toStdString(),
            [&data](double x, double y) { data.AddXYPoint(x, y); });
}
