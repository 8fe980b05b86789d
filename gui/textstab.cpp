/*
 * Builds the Texts page's table from the run's profile tables. settables makes the headings and
 * tips, one row of cells per text and, with two texts or more, the Mean, Min and Max rows. It
 * hands them to a FigureModel that is shown through SummaryLastModel, which is told how many
 * summary rows there are. Each cell carries the text shown and a separate value to sort by, so
 * counts and shares sort as numbers.
 */
#include "textstab.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdint>
#include <limits>
#include <vector>

#include "displaytext.h"
#include "figuremodel.h"
#include "listcolours.h"
#include "results/report.h"

namespace {

// Names are bytes in the file system's encoding and are decoded the way Qt decodes local file
// names.
QString pathtext(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

FigureCell count(int64_t value) {
  return {QString::number(value), QVariant::fromValue<qint64>(value)};
}

// A share in per cent with two decimals, as the profile table has it.
FigureCell share(int64_t part, int64_t whole) {
  // The sort value is 0 for a text of no tokens instead of dividing by zero; the text shown comes
  // from percenttext, not from this value.
  const double value =
      whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
  return {QString::fromStdString(tavix::percenttext(part, whole, 0)), value};
}

FigureCell decimal(double value) { return {QString::number(value, 'f', 2), value}; }

// The list that reaches a threshold; one that is not reached sorts after
// every list.
FigureCell reach(int32_t list) {
  // Lists count from 1, so 0 or below means not reached: reach(3) shows "3" and sorts by 3, while
  // reach(0) shows "not reached" and sorts by INT_MAX.
  if (list > 0) return {QString::number(list), list};
  return {QCoreApplication::translate("TTextsTab", "not reached"),
          std::numeric_limits<int>::max()};
}

QString listslabel(int n) {
  // listslabel(1) is "1", listslabel(3) is "1–3".
  return n == 1 ? QStringLiteral("1") : QStringLiteral("1\u2013%1").arg(n);
}

}  // namespace

TTextsTab::TTextsTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TextsPage"));
  TextsNote = new QLabel(this);
  TextsNote->setObjectName(QStringLiteral("TextsNote"));
  TextsNote->setWordWrap(true);
  TextTable = new QTableView(this);
  TextTable->setObjectName(QStringLiteral("TextTable"));
  figures_ = new FigureModel(this);
  sorted_ = new SummaryLastModel(this);
  sorted_->setSourceModel(figures_);
  TextTable->setModel(sorted_);
  TextTable->setSortingEnabled(true);
  TextTable->sortByColumn(-1, Qt::AscendingOrder);  // the order of the run to start with
  readonlytable(TextTable);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->addWidget(TextsNote);
  column->addWidget(TextTable, 1);
}

void TTextsTab::clear() {
  figures_->setrows({}, {}, {});
  TextsNote->clear();
}

void TTextsTab::showfailure(const QString& reason) {
  clear();
  // The reason is HTML-escaped because the label shows it inside a rich-text span.
  TextsNote->setText(QStringLiteral("<span style=\"color:#c62828\">%1</span>")
                         .arg(reason.toHtmlEscaped()));
}

void TTextsTab::settables(const tavix::ProfileTables& tables) {
  const int lists = tables.numlists;
  const std::vector<tavix::ThresholdReach>& thresholds = tables.coverage.reach;

  // Columns in order: Text, Tokens, Types, one per threshold, a count and a share per list, count
  // and share for no list, then lists 1–2 up to 1–n together. Every row below pushes its cells in
  // exactly this order, so headings and rows must change together.
  QStringList headings{tr("Text"), tr("Tokens"), tr("Types")};
  QStringList tips{QString(), tr("Running words counted in the text"),
                   tr("Different words counted in the text")};
  for (const tavix::ThresholdReach& t : thresholds) {
    const QString percent = QString::fromStdString(tavix::thresholdtext(t.percent));
    headings << tr("%1%").arg(percent);
    tips << tr("The first list n at which lists 1..n cover %1% of the text").arg(percent);
  }
  for (int n = 1; n <= lists; ++n) {
    headings << tavix::listname(n) << tr("%1 %").arg(tavix::listname(n));
    tips << tr("Tokens of list %1").arg(n) << tr("Tokens of list %1, per cent of the text's").arg(n);
  }
  const QString none = tr("none");
  headings << none << tr("%1 %").arg(none);
  tips << tr("Tokens in no list") << tr("Tokens in no list, per cent of the text's");
  // Lists 1..n together from n = 2 on (list one's share is beside it).
  for (int n = 2; n <= lists; ++n) {
    headings << tr("%1 %").arg(listslabel(n));
    tips << tr("Tokens of lists %1 together, per cent of the text's").arg(listslabel(n));
  }

  std::vector<FigureRow> rows;
  for (std::size_t r = 0; r < tables.texts.size(); ++r) {
    const tavix::TextRow& text = tables.texts[r];
    const QString path = pathtext(text.name);
    FigureRow row;
    row.push_back({QFileInfo(path).fileName(), {}, false, path});
    row.push_back(count(text.tokens));
    row.push_back(count(text.types));
    // One cell per entry of text.reach, which has to line up with the threshold columns.
    for (int32_t list : text.reach) row.push_back(reach(list));
    for (int n = 0; n < lists; ++n) {
      const int64_t tokens = text.listtokens[static_cast<std::size_t>(n)];
      row.push_back(count(tokens));
      row.push_back(share(tokens, text.tokens));
    }
    row.push_back(count(text.othertokens));
    row.push_back(share(text.othertokens, text.tokens));
    // Index 0 is skipped. With 3 lists, cumpercent[1] fills the "1–2 %" column and cumpercent[2]
    // fills "1–3 %".
    for (int n = 1; n < lists; ++n) {
      row.push_back(decimal(text.cumpercent[static_cast<std::size_t>(n)]));
    }
    rows.push_back(std::move(row));
  }

  int summaries = 0;
  if (tables.texts.size() > 1) {
    // Mean, least and greatest: counts as whole numbers but the mean, every
    // share with two decimals; no share of the single lists, which the
    // rows' own shares would not add up to.
    const std::pair<QString, const tavix::TextStat*> stats[] = {
        {tr("Mean"), &tables.mean}, {tr("Min"), &tables.min}, {tr("Max"), &tables.max}};
    for (const auto& [label, stat] : stats) {
      // Only the mean keeps decimals: for tokens of 10 and 11 it shows 10.50, while min and max
      // are cast back to whole counts.
      const bool mean = stat == &tables.mean;
      auto figure = [mean](double value) {
        return mean ? decimal(value) : count(static_cast<int64_t>(value));
      };
      FigureRow row;
      row.push_back({label, {}, false});
      row.push_back(figure(stat->tokens));
      row.push_back(figure(stat->types));
      for (double list : stat->reach) {
        // A value of 0 or below gets a dash with no sort value, rather than the "not reached" of
        // reach(). Above 0, the mean shows decimals and min and max show a list number.
        if (list <= 0) {
          row.push_back({QStringLiteral("\u2013"), {}});
        } else {
          row.push_back(mean ? decimal(list) : reach(static_cast<int32_t>(list)));
        }
      }
      for (int n = 0; n < lists; ++n) {
        row.push_back(figure(stat->listtokens[static_cast<std::size_t>(n)]));
        // Empty cells keep the later columns under their headings.
        row.push_back({});
      }
      row.push_back(figure(stat->othertokens));
      row.push_back({});
      for (int n = 1; n < lists; ++n) {
        row.push_back(decimal(stat->cumpercent[static_cast<std::size_t>(n)]));
      }
      rows.push_back(std::move(row));
      ++summaries;
    }
  }
  const int texts = static_cast<int>(tables.texts.size());
  figures_->setrows(headings, tips, std::move(rows), summaries);
  TextTable->resizeColumnsToContents();

  // texts counts the rows made, which is fewer than the run's texts when textscomplete is false.
  QString note = texts == 1 ? tr("1 text.") : tr("%1 texts.").arg(texts);
  if (summaries > 0) {
    note += QLatin1Char(' ') + tr("A click on a heading sorts the texts; Mean, Min and Max stay at "
                                  "the bottom.");
  }
  if (!tables.textscomplete) {
    note += QLatin1Char(' ') +
            tr("Only the first %1 texts of the run have rows of their own.").arg(texts);
  }
  TextsNote->setText(note);
}
