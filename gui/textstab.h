// The Texts page of the Results view: a row for every text of the run (in
// batch mode every file) with its tokens, types, the list that reaches each
// coverage threshold, the tokens and share of each list and of the words in
// no list, and the shares of lists 1-2, 1-3, ... together; below them, with
// two texts or more, the mean, least and greatest of every figure, which
// stay at the bottom whatever the sort.
#ifndef TAVIX_GUI_TEXTSTAB_H_
#define TAVIX_GUI_TEXTSTAB_H_

#include <QWidget>

#include "figures/figures.h"

class FigureModel;
class QLabel;
class QTableView;
class SummaryLastModel;

class TTextsTab final : public QWidget {
  Q_OBJECT

 public:
  explicit TTextsTab(QWidget* parent = nullptr);

  // Shows the text rows of tables, with a summary when there are two or
  // more; thresholds as in tables.coverage. tables need not outlive the call.
  void settables(const tavix::ProfileTables& tables);
  // Empties the page.
  void clear();
  // Empties the page and says why the rows could not be made.
  void showfailure(const QString& reason);

  // The rows as shown, in the order shown; the summary rows last.
  [[nodiscard]] QTableView* table() const { return TextTable; }
  [[nodiscard]] const FigureModel* figures() const { return figures_; }

 private:
  QLabel* TextsNote;
  QTableView* TextTable;
  FigureModel* figures_;
  SummaryLastModel* sorted_;
};

#endif  // TAVIX_GUI_TEXTSTAB_H_
