// A table of figures for the Results view: each cell a text to show and a
// value to sort by (numbers by their value, words in the order given), and
// any number of summary rows at the bottom that stay there whatever the
// sort (SummaryLastModel).
#ifndef TAVIX_GUI_FIGUREMODEL_H_
#define TAVIX_GUI_FIGUREMODEL_H_

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

// One cell: its text and the value it sorts by (empty: the text).
struct FigureCell {
  FigureCell() = default;
  FigureCell(QString text_, QVariant key_, bool number_ = true, QString tip_ = {})
      : text(std::move(text_)), key(std::move(key_)), number(number_), tip(std::move(tip_)) {}

  QString text;
  QVariant key;
  bool number = true;  // right-aligned
  QString tip;         // its tool tip
};

using FigureRow = std::vector<FigureCell>;

class QTableView;

// Sets table up as the result pages show their tables: rows only, selected
// whole, shaded by turns, read-only, no row numbers, one line a row.
void readonlytable(QTableView* table);

class FigureModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role a proxy sorts by: the cell's key.
  static constexpr int sortrole = Qt::UserRole;
  // Whether a row is a summary row (bool).
  static constexpr int summaryrole = Qt::UserRole + 1;

  explicit FigureModel(QObject* parent = nullptr);

  // Shows rows under headings (with their tool tips); the last summaries
  // rows are summary rows, shown in bold.
  void setrows(const QStringList& headings, const QStringList& tips, std::vector<FigureRow> rows,
               int summaries = 0);
  [[nodiscard]] const FigureRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r)); }
  [[nodiscard]] bool issummary(int r) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headings_;
  QStringList tips_;
  std::vector<FigureRow> rows_;
  int summaries_ = 0;
};

// Sorts a FigureModel by its keys and keeps its summary rows last, in their
// own order, in either direction.
class SummaryLastModel final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit SummaryLastModel(QObject* parent = nullptr);

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

#endif  // TAVIX_GUI_FIGUREMODEL_H_
