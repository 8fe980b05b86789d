/*
 * Lists the backups of the base lists in a two-level tree and restores the one the user picks.
 * listbackups() copies the backups into backups_ and stores each row's index into that vector on
 * the row, so chosen() can map the selected row back to its Backup. RestoreOKClick() asks for
 * confirmation, then calls restorebackup and either closes the dialog or shows the error and lists
 * the backups again. backuptime() turns a backup name into the date and time shown in the first
 * column and in the question.
 */
#include "restoredialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "base/backups.h"
#include "base/filenames.h"
#include "displaytext.h"
#include "movecopydialog.h"

namespace {

// The command that made a backup, in the words of the window.
QString commandname(const std::string& command) {
  if (command == "update") return QObject::tr("Process Files, Update BaseWords");
  if (command == "move-copy") return QObject::tr("Move/Copy Basewords");
  if (command == "headwords") return QObject::tr("Make Head Word List");
  if (command == "restore") return QObject::tr("Restore Lists");
  // Any other command is shown as it is named.
  return tavix::displaytext(command);
}

}  // namespace

TRestoreLists::TRestoreLists(tavix::RunState& rs, QWidget* parent) : QDialog(parent), rs_(rs) {
  setObjectName(QStringLiteral("RestoreLists"));
  setWindowTitle(tr("Restore Lists"));
  Hint = new QLabel(this);
  Hint->setObjectName(QStringLiteral("Hint"));
  Hint->setWordWrap(true);
  Backups = new QTreeWidget(this);
  Backups->setObjectName(QStringLiteral("Backups"));
  Backups->setColumnCount(3);
  Backups->setHeaderLabels({tr("Date and time"), tr("Made by"), tr("Folder")});
  Backups->setSelectionMode(QAbstractItemView::SingleSelection);
  Backups->header()->setStretchLastSection(true);
  auto* buttons = new QDialogButtonBox(this);
  RestoreOK = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
  RestoreOK->setObjectName(QStringLiteral("RestoreOK"));
  RestoreClose = buttons->addButton(QDialogButtonBox::Close);
  RestoreClose->setObjectName(QStringLiteral("RestoreClose"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Hint);
  layout->addWidget(Backups, 1);
  layout->addWidget(buttons);

  connect(RestoreOK, &QPushButton::clicked, this, &TRestoreLists::RestoreOKClick);
  connect(RestoreClose, &QPushButton::clicked, this, &QDialog::reject);
  // Restore is enabled only while chosen() finds a backup row, so it stays off for the "No backups
  // yet" row.
  connect(Backups, &QTreeWidget::itemSelectionChanged, this,
          [this] { RestoreOK->setEnabled(chosen() != nullptr); });
  // chosen() reads the selection, not the activated row, so activating a row restores the backup
  // that is currently selected.
  connect(Backups, &QTreeWidget::itemActivated, this, [this] {
    if (chosen() != nullptr) RestoreOKClick();
  });
  listbackups();
  resize(720, 420);
  setModal(true);
}

QString TRestoreLists::backuptime(const std::string& name) {
  // yyyy-mm-dd_hh-mm-ss, then Z for UTC (shown as local time), then maybe _n
  int64_t made = 0;
  int n = 1;
  // Only a name with Z at index 19 that also parses goes this way; every other name falls through
  // to the text rewrite below.
  if (name.size() > 19 && name[19] == 'Z' && tavix::parsebackupname(name, made, n)) {
    QString time = QDateTime::fromSecsSinceEpoch(made).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (n > 1) time += QStringLiteral(" (%1)").arg(n);
    return time;
  }
  QString time = tavix::displaytext(name.substr(0, 19));
  // Example: "2026-12-12_18-50-03" has '_' at 10 and '-' at 13 and 16, which become "2026-12-12
  // 18:50:03". A shorter name is shown unchanged.
  if (time.size() == 19) {
    time[10] = QLatin1Char(' ');
    time[13] = QLatin1Char(':');
    time[16] = QLatin1Char(':');
  }
  // Everything after index 20 is the suffix: "2026-12-12_18-50-03_2" gives "2" and is shown with "
  // (2)" added.
  if (name.size() > 20) time += QStringLiteral(" (%1)").arg(tavix::displaytext(name.substr(20)));
  return time;
}

void TRestoreLists::listbackups() {
  Backups->clear();
  // Both are cleared together, because the indices stored on the rows point into backups_; if
  // listing throws, backups_ stays empty.
  backups_.clear();
  try {
    backups_ = tavix::listbackups();
    Hint->setText(tr("Before a command changes base lists, Tavix keeps the versions it replaces "
                     "in %1. Choose the backup to put back; the lists as they are now are kept "
                     "as a backup of their own first.")
                      .arg(tavix::displaytext(tavix::backupsfolder(tavix::statehome()))));
  } catch (const std::exception& error) {
    Hint->setText(tavix::displaytext(error.what()));
  }
  for (std::size_t i = 0; i < backups_.size(); ++i) {
    const tavix::Backup& b = backups_[i];
    auto* item = new QTreeWidgetItem(Backups, {backuptime(b.name), commandname(b.command),
                                               tavix::displayfolder(b.workfolder)});
    // chosen() reads this index to find the Backup for a selected row.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    for (const tavix::BackupFile& f : b.files) {
      auto* file = new QTreeWidgetItem(item, {tavix::displaytext(f.original)});
      file->setFirstColumnSpanned(true);
      if (f.copy.empty()) file->setText(0, tr("%1 (did not exist)").arg(file->text(0)));
      file->setData(0, Qt::UserRole, static_cast<int>(i));
      // File rows carry the backup's index but cannot be selected, so any selection is a backup
      // row.
      file->setFlags(file->flags() & ~Qt::ItemIsSelectable);
    }
    item->setExpanded(true);
  }
  if (backups_.empty()) {
    auto* none = new QTreeWidgetItem(Backups, {tr("No backups yet")});
    // The placeholder has no flags and no index, so it cannot be selected and chosen() stays null.
    none->setFlags(Qt::NoItemFlags);
  } else {
    Backups->setCurrentItem(Backups->topLevelItem(0));
  }
  Backups->resizeColumnToContents(0);
  Backups->resizeColumnToContents(1);
  RestoreOK->setEnabled(chosen() != nullptr);
}

const tavix::Backup* TRestoreLists::chosen() const {
  const QList<QTreeWidgetItem*> selected = Backups->selectedItems();
  if (selected.isEmpty()) return nullptr;
  bool ok = false;
  const int i = selected.front()->data(0, Qt::UserRole).toInt(&ok);
  // Rejects rows that carry no index (ok is false) and indices outside backups_.
  if (!ok || i < 0 || static_cast<std::size_t>(i) >= backups_.size()) return nullptr;
  return &backups_[static_cast<std::size_t>(i)];
}

void TRestoreLists::RestoreOKClick() {
  const tavix::Backup* backup = chosen();
  if (backup == nullptr) return;
  // With one file the single %1 takes the time; otherwise the count fills %1 first and the time
  // fills %2, e.g. "Put back the 3 files of the backup of 2026-12-12 18:50:03?".
  QMessageBox box(QMessageBox::Question, tr("Restore Lists"),
                  (backup->files.size() == 1
                       ? tr("Put back the file of the backup of %1?")
                       : tr("Put back the %1 files of the backup of %2?")
                             .arg(backup->files.size()))
                      .arg(backuptime(backup->name)),
                  QMessageBox::NoButton, this);
  QString files;
  for (const tavix::BackupFile& f : backup->files) {
    files += tavix::displaytext(f.original) +
             (f.copy.empty() ? tr(" (did not exist: it is deleted)") : QString()) + QLatin1Char('\n');
  }
  box.setInformativeText(files.trimmed());
  QPushButton* restore = box.addButton(tr("&Restore"), QMessageBox::AcceptRole);
  restore->setObjectName(QStringLiteral("ConfirmRestore"));
  // Cancel is the default button, so Enter in the question does not restore.
  box.setDefaultButton(box.addButton(QMessageBox::Cancel));
  box.exec();
  if (box.clickedButton() != restore) return;
  try {
    tavix::restorebackup(rs_.log, *backup);
  } catch (const std::exception& error) {
    showtoolerror(this, error);
    // The list is read again after a failed restore so that it shows the backups as they now are;
    // the dialog stays open.
    listbackups();
    return;
  }
  accept();
}
