// The Beyond level page of the Results view: the words of the run in none of
// lists 1..N, N chosen in a spin box (the last list to start with), each with
// its list ("none" for the words in no list), frequency, range and a line of
// context from its first occurrence: the words to teach before a class reads
// the texts. The words can be printed, or saved as CSV or as a web page to
// hand out.
//
// The texts are read for the contexts once, when the page is first shown
// after a run, on a thread of its own (the window goes on meanwhile, the
// page says it is reading); every level is then shown from what was read.
#ifndef TAVIX_GUI_BEYONDTAB_H_
#define TAVIX_GUI_BEYONDTAB_H_

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "exportresults.h"
#include "figures/figures.h"
#include "run/runreport.h"

class BeyondModel;
class RunThread;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTableView;
class QSortFilterProxyModel;

class TBeyondTab final : public QWidget {
  Q_OBJECT

 public:
  explicit TBeyondTab(QWidget* parent = nullptr);
  ~TBeyondTab() override;

  // The run of reports (kept by the caller until the next call or clear),
  // with the options of its figures; the level goes to the last list.
  void setrun(const std::vector<tavix::RunReport>* reports, const tavix::FigureOptions& options);
  void clear();

  // The level N: the words in none of lists 1..N are shown.
  [[nodiscard]] int level() const;
  void setlevel(int level);
  // Starts reading the texts for the contexts unless done or under way
  // (shown in the page when it fails); the words of the level are shown
  // once they are read. Returns at once.
  void load();
  // Whether the words are read (or failed to be), and shown.
  [[nodiscard]] bool loaded() const { return loaded_ && reader_ == nullptr; }
  // The level and the order of the words as the page shows them, for the
  // export (no order before they are read).
  [[nodiscard]] tavix::BeyondChoice choice() const;
  // The words shown, in word order; empty before load.
  [[nodiscard]] const std::vector<tavix::BeyondWord>& words() const { return shown_.beyond; }

  // The words shown as a web page to print or hand out: a title, the texts,
  // the level with its lists, and the table.
  [[nodiscard]] QString pagehtml() const;
  // The words shown as CSV, as the export writes its table of them.
  [[nodiscard]] std::string csvtext() const;
  // Saves the words shown to name: as CSV for ".csv", as the web page for
  // ".html" or ".htm". Returns "" when saved, else why not (a name of the
  // run's files or lists is refused; a file error is reported).
  [[nodiscard]] QString save(const QString& name);
  // Prints the web page on printer.
  void print(QPrinter& printer) const;

 public slots:
  void PrintWordsClick();
  void SaveWordsClick();

 signals:
  // Save... wrote name (ok) or failed for the reason text.
  void savedwords(bool ok, const QString& text, const QString& folder);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showwords();
  // The reading of the texts ended: shows what was read.
  void readended();
  // Waits for a reading under way to end, discarding what it read.
  void stopreading();

  const std::vector<tavix::RunReport>* reports_ = nullptr;
  std::unique_ptr<RunThread> reader_;  // reading the texts; null when not
  tavix::ProfileTables read_;          // what reader_ read (its thread's until it ends)
  QString readfailure_;                // why reader_ failed
  tavix::FigureOptions options_;
  bool loaded_ = false;
  QString failure_;              // why the contexts could not be read
  tavix::ProfileTables all_;     // the tables with every word of the run beyond level 0
  tavix::ProfileTables shown_;   // the level shown: its beyond list and level only

  QSpinBox* BeyondLevel;
  QLabel* BeyondCount;
  QPushButton* PrintWords;
  QPushButton* SaveWords;
  QTableView* BeyondTable;
  BeyondModel* words_;
  QSortFilterProxyModel* sorted_;
};

#endif  // TAVIX_GUI_BEYONDTAB_H_
