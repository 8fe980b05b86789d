/*
 * Shows a borrowed vector of ProfileEntry as a table. setentries resets the model and keeps, in
 * rows_, the indices of the entries of one list; every read goes through entry(row) into that
 * vector. Columns depend on families_: word, then frequency (the family's count in families mode),
 * then the headword's own count in families mode only, then range, then one count per file. data
 * and the sort role share number() for every count column.
 */
#include "entrymodel.h"

#include "displaytext.h"

EntryModel::EntryModel(QObject* parent) : QAbstractTableModel(parent) {}

void EntryModel::setentries(const std::vector<tavix::ProfileEntry>* entries, int32_t list,
                            bool families, const QStringList& files) {
  // The reset brackets the pointer swap so views drop their indexes into the old rows before they
  // change.
  beginResetModel();
  entries_ = entries;
  families_ = families;
  files_ = files;
  rows_.clear();
  // A null entries gives no rows, but columnCount still counts the word, count and file columns.
  if (entries_ != nullptr) {
    for (std::size_t i = 0; i < entries_->size(); ++i) {
      if ((*entries_)[i].list == list) rows_.push_back(static_cast<int>(i));
    }
  }
  endResetModel();
}

const tavix::ProfileEntry& EntryModel::entry(int row) const {
  // rows_.at throws std::out_of_range for a row outside the model; entries_ must not be null here.
  return (*entries_)[static_cast<std::size_t>(rows_.at(static_cast<std::size_t>(row)))];
}

int EntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EntryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : firstfilecolumn() + static_cast<int>(files_.size());
}

int32_t EntryModel::number(const tavix::ProfileEntry& e, int c) const {
  // With families, columns 1 to 3 are family count, headword count and range, and files start at
  // 4. Without families, columns 1 and 2 are frequency and range, and files start at 3.
  if (c == 1) return families_ ? e.famfreq : e.freq;
  if (families_ && c == 2) return e.freq;
  if (c == rangecolumn()) return e.range;
  const auto file = static_cast<std::size_t>(c - firstfilecolumn());
  // An entry with fewer per-file counts than there are file columns shows 0 in the rest.
  return file < e.filefreq.size() ? e.filefreq[file] : 0;
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || entries_ == nullptr) return {};
  const int row = index.row();
  const int c = index.column();
  const tavix::ProfileEntry& e = entry(row);
  switch (role) {
    case Qt::DisplayRole:
      return c == 0 ? QVariant(tavix::ansitext(e.word)) : QVariant(number(e, c));
    case sortrole:
      // The word column sorts by the entry's index in entries_, which is word order, not by the
      // decoded text.
      return c == 0 ? rows_[static_cast<std::size_t>(row)] : number(e, c);
    case Qt::TextAlignmentRole:
      return c == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                    : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant EntryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  const int file = section - firstfilecolumn();
  if (role == Qt::DisplayRole) {
    // File columns are numbered from F1; their tool tips below give the full file names.
    if (file >= 0) return QStringLiteral("F%1").arg(file + 1);
    if (section == 0) return families_ ? tr("Headword") : tr("Word");
    if (section == 1) return families_ ? tr("Family") : tr("Frequency");
    if (families_ && section == 2) return tr("Headword alone");
    // The only section left is the range column.
    return tr("Range");
  }
  if (role == Qt::ToolTipRole) {
    if (file >= 0 && file < files_.size()) return files_[file];
    if (section == 1) {
      return families_ ? tr("Occurrences of the headword and its members (FAFREQ)")
                       : tr("Occurrences in all files (FREQ)");
    }
    if (families_ && section == 2) return tr("Occurrences of the headword itself (TYFREQ)");
    if (section == rangecolumn()) return tr("Files it occurs in (RANGE)");
  }
  // A count is sorted largest first at its first click.
  if (role == Qt::InitialSortOrderRole && section > 0) return Qt::DescendingOrder;
  if (role == Qt::TextAlignmentRole && section > 0)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}
