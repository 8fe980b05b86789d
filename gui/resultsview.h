// The Results view: what the last run found, inside the window. For each
// results file of the run (batch runs have one per input file) it shows the
// profile table with a chart of the coverage of the lists, the words of each
// list as a table to sort and filter, and the text of an input file with
// every word in the colour of its list; for the whole run a row per text and
// the words beyond a level. It shows what the core collected and cut; it
// reads no file and counts no word itself.
#ifndef TAVIX_GUI_RESULTSVIEW_H_
#define TAVIX_GUI_RESULTSVIEW_H_

#include <QWidget>
#include <memory>
#include <vector>

#include "exportresults.h"
#include "figures/figures.h"
#include "marking/wordspans.h"
#include "run/runreport.h"

class EntryModel;
class ListHighlighter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class TBeyondTab;
class TCoverageChart;
class TTextsTab;

class TResultsView final : public QWidget {
  Q_OBJECT

 public:
  explicit TResultsView(QWidget* parent = nullptr);
  ~TResultsView() override;

  // Shows reports, the first one selected, with the coverage thresholds and
  // known words of options; with none, a notice that the last run wrote no
  // results.
  void setreports(std::vector<tavix::RunReport> reports,
                  const tavix::FigureOptions& options = tavix::FigureOptions{});
  [[nodiscard]] int reportcount() const { return static_cast<int>(reports_.size()); }
  // The reports shown and their options, as File > Export... writes them.
  [[nodiscard]] const std::vector<tavix::RunReport>& reports() const { return reports_; }
  [[nodiscard]] const tavix::FigureOptions& options() const { return options_; }
  // The level and order of the Beyond level page, which File > Export...
  // follows.
  [[nodiscard]] tavix::BeyondChoice beyondchoice() const;
  // The tables of the whole run shown on the Texts page (without contexts).
  [[nodiscard]] const tavix::ProfileTables& tables() const { return tables_; }
  // The report shown, nullptr when there is none.
  [[nodiscard]] const tavix::RunReport* shownreport() const;
  // The text shown on the Text page with its spans, nullptr when none. The
  // spans count in the characters shown (for a UTF-8 text not the bytes).
  [[nodiscard]] const tavix::ColouredText* showntext() const { return text_.get(); }

 signals:
  // A page saved a file (ok), or failed to, text saying which or why.
  void told(bool ok, const QString& text, const QString& folder);

 public slots:
  // The buttons: the results file, and the folder that holds it, in the
  // desktop's own applications.
  void OpenResultsClick();
  void OpenFolderClick();

 private:
  void createcontrols();
  void placecontrols();
  void connectcontrols();

  void showreport(int index);
  void showprofile();
  void fillwordlists();
  void showwords();
  void showcount();
  void showtext();
  void openurl(const QString& path);

  std::vector<tavix::RunReport> reports_;
  tavix::FigureOptions options_;
  tavix::ProfileTables tables_;
  int current_ = -1;
  std::unique_ptr<tavix::ColouredText> text_;
  bool textshown_ = false;  // the Text page holds the text of the chosen file

  QStackedWidget* stack_;
  QLabel* Notice;
  QComboBox* ResultsFiles;
  QPushButton* OpenResults;
  QPushButton* OpenFolder;
  QTabWidget* ResultsPages;
  QWidget* profilepage_;
  QWidget* wordspage_;
  QWidget* textpage_;
  TTextsTab* textspage_;
  TBeyondTab* beyondpage_;
  QTableWidget* ProfileTable;
  TCoverageChart* CoverageChart;
  QComboBox* WordList;
  QComboBox* WordKind;
  QLineEdit* WordFilter;
  QLabel* WordCount;
  QTableView* WordTable;
  EntryModel* entries_;
  QSortFilterProxyModel* sorted_;
  QComboBox* TextFiles;
  QLabel* TextLegend;
  QPlainTextEdit* TextView;
  ListHighlighter* highlighter_;
};

#endif  // TAVIX_GUI_RESULTSVIEW_H_
