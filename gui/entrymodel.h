// The words of one list, or its families, as a table for the Results view:
// word, frequency, range and the count in every input file. Sorting and
// filtering are left to a QSortFilterProxyModel on sortrole.
#ifndef TAVIX_GUI_ENTRYMODEL_H_
#define TAVIX_GUI_ENTRYMODEL_H_

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "results/profiledata.h"

class EntryModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The role a proxy sorts by: the number of a count column, and for the
  // word column its place in word order (the order of the results file).
  static constexpr int sortrole = Qt::UserRole;

  explicit EntryModel(QObject* parent = nullptr);

  // Shows the entries of entries (in word order, as collected) whose list
  // is list; families adds the headword's own count beside the family's.
  // files names the count columns (their tool tips). entries must outlive
  // the model or the next call.
  void setentries(const std::vector<tavix::ProfileEntry>* entries, int32_t list, bool families,
                  const QStringList& files);
  // The entry of row (of this model).
  [[nodiscard]] const tavix::ProfileEntry& entry(int row) const;
  // The column of the first per-file count.
  [[nodiscard]] int firstfilecolumn() const { return families_ ? 4 : 3; }
  [[nodiscard]] int rangecolumn() const { return families_ ? 3 : 2; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The number shown in column c (c >= 1) of e.
  [[nodiscard]] int32_t number(const tavix::ProfileEntry& e, int c) const;

  const std::vector<tavix::ProfileEntry>* entries_ = nullptr;
  std::vector<int> rows_;  // indices into *entries_
  bool families_ = false;
  QStringList files_;
};

#endif  // TAVIX_GUI_ENTRYMODEL_H_
