// The Restore Lists dialog: the backups of the base lists (base/backups.h),
// the newest first, each with its date and time, the command that made it,
// its folder and the files it holds. Restore puts the chosen backup back,
// after a question; the versions it replaces become a backup of their own,
// so a restore can be undone the same way. A file error is shown and the
// dialog stays open.
#ifndef TAVIX_GUI_RESTOREDIALOG_H_
#define TAVIX_GUI_RESTOREDIALOG_H_

#include <QDialog>
#include <QString>
#include <vector>

#include "base/backups.h"
#include "run/runstate.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TRestoreLists final : public QDialog {
  Q_OBJECT

 public:
  // Lists the backups at hand; rs outlives the dialog (its log takes the
  // lines of a restore).
  TRestoreLists(tavix::RunState& rs, QWidget* parent = nullptr);

  // "2026-12-12 18:50:03" for the backup named "2026-12-12_18-50-03" (a
  // suffix "_2" is kept: "2026-12-12 18:50:03 (2)").
  [[nodiscard]] static QString backuptime(const std::string& name);

 private slots:
  void RestoreOKClick();

 private:
  // Fills the list anew from listbackups().
  void listbackups();
  // The backup chosen in the list; null when none is.
  [[nodiscard]] const tavix::Backup* chosen() const;

  tavix::RunState& rs_;
  std::vector<tavix::Backup> backups_;

  QLabel* Hint;
  QTreeWidget* Backups;
  QPushButton* RestoreOK;
  QPushButton* RestoreClose;
};

#endif  // TAVIX_GUI_RESTOREDIALOG_H_
