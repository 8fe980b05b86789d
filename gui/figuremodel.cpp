/*
 * FigureModel holds whole rows of FigureCell under a list of headings and answers the view's roles
 * from them: text, a sort key, alignment by whether the cell is a number, a tool tip, and bold for
 * the trailing summary rows. SummaryLastModel sits between it and a view. It sorts by sortrole and
 * reads summaryrole to pin those rows at the bottom in either direction. setrows replaces
 * everything inside one model reset, so views and proxies re-read it all. readonlytable sets up
 * the look of a table that shows such a model.
 */
#include "figuremodel.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <utility>

FigureModel::FigureModel(QObject* parent) : QAbstractTableModel(parent) {}

void FigureModel::setrows(const QStringList& headings, const QStringList& tips,
                          std::vector<FigureRow> rows, int summaries) {
  beginResetModel();
  headings_ = headings;
  tips_ = tips;
  rows_ = std::move(rows);
  // Clamped so a count larger than the rows marks every row a summary and no more: 5 summaries on
  // 3 rows gives 3. A negative count leaves no row a summary, since issummary would then need a
  // row past the last.
  summaries_ = std::min(summaries, static_cast<int>(rows_.size()));
  endResetModel();
}

// The summaries are the last rows: with 10 rows and 2 summaries, rows 8 and 9.
bool FigureModel::issummary(int r) const { return r >= rowCount() - summaries_; }

int FigureModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FigureModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant FigureModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const FigureRow& cells = row(index.row());
  const auto c = static_cast<std::size_t>(index.column());
  // A row may be shorter than the headings; its missing cells show and sort as nothing.
  if (c >= cells.size()) return {};
  const FigureCell& cell = cells[c];
  switch (role) {
    case Qt::DisplayRole:
      return cell.text;
    case sortrole:
      // A cell without a key sorts by its text, which the proxy compares without case and by
      // locale.
      return cell.key.isValid() ? cell.key : QVariant(cell.text);
    case Qt::ToolTipRole:
      return cell.tip.isEmpty() ? QVariant() : QVariant(cell.tip);
    case summaryrole:
      return issummary(index.row());
    case Qt::TextAlignmentRole:
      return cell.number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                         : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
      if (issummary(index.row())) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

QVariant FigureModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) return headings_[section];
  if (role == Qt::ToolTipRole && section < tips_.size() && !tips_[section].isEmpty()) {
    return tips_[section];
  }
  return {};
}

SummaryLastModel::SummaryLastModel(QObject* parent) : QSortFilterProxyModel(parent) {
  setSortRole(FigureModel::sortrole);
  setSortCaseSensitivity(Qt::CaseInsensitive);
  setSortLocaleAware(true);
}

bool SummaryLastModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const bool lsummary = left.data(FigureModel::summaryrole).toBool();
  const bool rsummary = right.data(FigureModel::summaryrole).toBool();
  // The view reverses the order for a descending sort: a summary row then
  // has to come out "less" to end up last, and summaries keep their order.
  const bool descending = sortOrder() == Qt::DescendingOrder;
  if (lsummary || rsummary) {
    if (lsummary && rsummary) return descending ? left.row() > right.row() : left.row() < right.row();
    // With one summary against an ordinary row, in an ascending sort the ordinary row is less. In
    // a descending sort the summary is less, so the view's reversal still puts it last.
    return lsummary == descending;
  }
  return QSortFilterProxyModel::lessThan(left, right);
}

void readonlytable(QTableView* table) {
  table->verticalHeader()->hide();
  // Each row is one line high: the font's line height plus 6 pixels, e.g. 16 + 6 = 22, which holds
  // because word wrap is off.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setAlternatingRowColors(true);
  table->setWordWrap(false);
}
