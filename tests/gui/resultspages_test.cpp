// The pages of the Results view that show the whole run: Texts (a row per
// text with its coverage, the summary rows last whatever the sort) and Beyond
// level (the words in none of lists 1..N with a line of context, printed or
// saved as CSV or as a web page); and the chart's threshold lines after a
// real run. The figures are held against the results files and the core's
// own tables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "beyondtab.h"
#include "coveragechart.h"
#include "export/export.h"
#include "figuremodel.h"
#include "results/report.h"
#include "resultsview.h"
#include "run/runtables.h"
#include "support/resultsfile.h"
#include "support/tempdir.h"
#include "testwindow.h"
#include "textstab.h"

namespace tavix {
namespace {

void copyfixtures(const TempDir& dir) {
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "one.txt", "two.txt",
                           "stop.txt"}) {
    std::filesystem::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, dir.path() + name);
  }
}

template <typename T>
T* control(const QObject* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
  return found;
}

// A run of files from the window into results_tavix.txt, the boxes named
// clicked (Use Stop List chooses stop.txt).
void run(TestWindow& window, const QString& files, std::initializer_list<const char*> clicks = {}) {
  window.setfiletext(files);
  window.chosen = {{"results"}, {"stop.txt"}};
  window.Save1Click();
  for (const char* box : clicks) window.box(box)->click();
  control<QPushButton>(&window, "Process_files")->click();
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
}

// The cells of a table view as shown, row by row.
TableRows shown(const QTableView* view) {
  const QAbstractItemModel* model = view->model();
  TableRows rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < model->columnCount(); ++c) {
      row.push_back(model->index(r, c).data().toString().toStdString());
    }
    rows.push_back(row);
  }
  return rows;
}

int column(const QTableView* view, const QString& heading) {
  const QAbstractItemModel* model = view->model();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (model->headerData(c, Qt::Horizontal).toString() == heading) return c;
  }
  throw std::logic_error("no column " + heading.toStdString());
}

int64_t number(const std::string& cell) { return std::stoll(cell); }

// Tokens per file from the count columns of the results file: tokens[code][f]
// for lists 1..3 and kOtherCode (the type sections, with Write Numbers).
std::map<int32_t, std::vector<int64_t>> filetokens(const std::string& results, int files) {
  std::map<int32_t, std::vector<int64_t>> tokens;
  for (const auto& [heading, rows] : listsections(results)) {
    int32_t code = heading == "Types Not Found In Any List" ? kOtherCode : 0;
    for (int32_t n = 1; n <= 3; ++n) {
      if (heading == typeheading(n)) code = n;
    }
    if (code == 0) continue;
    std::vector<int64_t>& sums = tokens[code];
    sums.assign(static_cast<std::size_t>(files), 0);
    for (const auto& row : rows) {
      // word, range, frequency, F1, F2, ...
      for (int f = 0; f < files; ++f) sums[static_cast<std::size_t>(f)] += number(row[3 + f]);
    }
  }
  return tokens;
}

TEST(TextsPage, RowsAddUpToTheProfileAndTheSummaryStaysLastWhateverTheSort) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  run(window, "one.txt\ntwo.txt\n");
  const std::string results = dir.read("results_tavix.txt");
  const TableRows profile = profiletable(results);
  auto* table = control<QTableView>(&window, "TextTable");
  const TableRows rows = shown(table);
  ASSERT_EQ(rows.size(), 5u);  // two texts, mean, min, max
  EXPECT_EQ(rows[0][0], "one.txt");
  EXPECT_EQ(rows[1][0], "two.txt");
  EXPECT_EQ(rows[2][0], "Mean");
  EXPECT_EQ(rows[3][0], "Min");
  EXPECT_EQ(rows[4][0], "Max");

  // The core's rows of the run, figure by figure.
  const ProfileTables& core = control<TResultsView>(&window, "ResultsView")->tables();
  ASSERT_EQ(core.texts.size(), 2u);
  for (std::size_t f = 0; f < 2; ++f) {
    const TextRow& text = core.texts[f];
    EXPECT_EQ(number(rows[f][1]), text.tokens);
    EXPECT_EQ(number(rows[f][2]), text.types);
    for (std::size_t t = 0; t < 2; ++t) {
      EXPECT_EQ(rows[f][3 + t], text.reach[t] == 0 ? "not reached" : std::to_string(text.reach[t]));
    }
    EXPECT_EQ(number(rows[f][static_cast<std::size_t>(column(table, "none"))]), text.othertokens);
  }

  // Each text's tokens of each list are its count column of the file; the
  // texts together are the profile table.
  const std::map<int32_t, std::vector<int64_t>> perfile = filetokens(results, 2);
  const std::pair<int32_t, QString> lists[] = {
      {1, "one"}, {2, "two"}, {3, "three"}, {kOtherCode, "none"}};
  int64_t total = 0;
  for (std::size_t f = 0; f < 2; ++f) {
    int64_t tokens = 0;
    for (const auto& [code, heading] : lists) {
      SCOPED_TRACE(heading.toStdString());
      const int64_t n = number(rows[f][static_cast<std::size_t>(column(table, heading))]);
      EXPECT_EQ(n, perfile.at(code)[f]);
      tokens += n;
    }
    EXPECT_EQ(number(rows[f][1]), tokens);
    total += tokens;
  }
  EXPECT_EQ(total, number(profile.back()[1]));
  for (std::size_t r = 0; r < 4; ++r) {
    const int c = column(table, std::get<1>(lists[r]));
    EXPECT_EQ(number(rows[0][static_cast<std::size_t>(c)]) + number(rows[1][static_cast<std::size_t>(c)]),
              number(profile[r][1]));
  }
  // Shares of the text's own tokens; lists 1-2 and 1-3 cumulative.
  const int64_t one = number(rows[0][1]);
  int64_t cum = 0;
  for (int32_t n = 1; n <= 3; ++n) {
    const std::string name = std::get<1>(lists[n - 1]).toStdString();
    const int64_t tokens = number(rows[0][static_cast<std::size_t>(column(table, QString::fromStdString(name)))]);
    cum += tokens;
    EXPECT_EQ(rows[0][static_cast<std::size_t>(column(table, QString::fromStdString(name + " %")))],
              percenttext(tokens, one, 0));
    if (n > 1) {
      const QString heading = QStringLiteral("1\u2013%1 %").arg(n);
      EXPECT_EQ(rows[0][static_cast<std::size_t>(column(table, heading))],
                percenttext(cum, one, 0));
    }
  }
  // Min and max of each count column are those of the texts, the mean theirs.
  for (int c : {1, 2, column(table, "one"), column(table, "none")}) {
    const auto at = static_cast<std::size_t>(c);
    const int64_t a = number(rows[0][at]);
    const int64_t b = number(rows[1][at]);
    EXPECT_EQ(number(rows[3][at]), std::min(a, b));
    EXPECT_EQ(number(rows[4][at]), std::max(a, b));
    EXPECT_DOUBLE_EQ(std::stod(rows[2][at]), (static_cast<double>(a) + static_cast<double>(b)) / 2);
  }

  // Sorted by any figure either way, the texts are in its order and the
  // summary rows stay last as they were.
  for (const int c : {1, column(table, "none %"), column(table, "95%"), 0}) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      SCOPED_TRACE(c);
      table->sortByColumn(c, order);
      const TableRows sorted = shown(table);
      EXPECT_EQ(sorted[2][0], "Mean");
      EXPECT_EQ(sorted[3][0], "Min");
      EXPECT_EQ(sorted[4][0], "Max");
      const QVariant first = table->model()->index(0, c).data(FigureModel::sortrole);
      const QVariant second = table->model()->index(1, c).data(FigureModel::sortrole);
      const bool ascending = QVariant::compare(first, second) != QPartialOrdering::Greater;
      const bool descending = QVariant::compare(first, second) != QPartialOrdering::Less;
      EXPECT_TRUE(order == Qt::AscendingOrder ? ascending : descending);
    }
  }

  // A run of one text: its row alone, no summary.
  run(window, "two.txt\n");
  const TableRows single = shown(table);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0][0], "two.txt");
  EXPECT_EQ(number(single[0][1]), number(profiletable(dir.read("results_tavix.txt")).back()[1]));
}

// In batch mode every file is a row, its figures those of its own results
// file; a stop list's words stay out of the rows as out of the profile.
TEST(TextsPage, BatchRunHasARowPerFileAsItsResultsFile) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  run(window, "one.txt\ntwo.txt\n", {"BatchFiles", "UseStopList"});
  ASSERT_TRUE(window.box("UseStopList")->isChecked());
  auto* table = control<QTableView>(&window, "TextTable");
  const TableRows rows = shown(table);
  ASSERT_EQ(rows.size(), 5u);
  const char* files[] = {"one_tavix.txt", "two_tavix.txt"};
  for (std::size_t f = 0; f < 2; ++f) {
    SCOPED_TRACE(files[f]);
    const TableRows profile = profiletable(dir.read(files[f]));
    ASSERT_EQ(profile.size(), 5u);
    EXPECT_EQ(rows[f][1], profile[4][1]);  // tokens
    EXPECT_EQ(rows[f][2], profile[4][3]);  // types
    EXPECT_EQ(rows[f][static_cast<std::size_t>(column(table, "one"))], profile[0][1]);
    EXPECT_EQ(rows[f][static_cast<std::size_t>(column(table, "two"))], profile[1][1]);
    EXPECT_EQ(rows[f][static_cast<std::size_t>(column(table, "three"))], profile[2][1]);
    EXPECT_EQ(rows[f][static_cast<std::size_t>(column(table, "none"))], profile[3][1]);
  }
}

// The chart of a text whose 95% falls exactly on list two: 18 tokens of list
// one, 1 of list two, 1 in no list.
TEST(ResultsChart, ThresholdLinesSayWhichListReachesThem) {
  TempDir dir;
  copyfixtures(dir);
  std::string text;
  for (int i = 0; i < 18; ++i) text += "the ";
  dir.write("boundary.txt", text + "garden zebras\r\n");
  TestWindow window;
  run(window, "boundary.txt\n");
  auto* chart = control<TCoverageChart>(&window, "CoverageChart");
  EXPECT_EQ(chart->thresholdlabels(), QStringList({"95%: list 2", "98%: not reached"}));
  const TableRows texts = shown(control<QTableView>(&window, "TextTable"));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0][3], "2");
  EXPECT_EQ(texts[0][4], "not reached");

  // The thresholds of the run, as the command line sets them, batch-wise:
  // each results file's chart by its own profile.
  FigureOptions options;
  options.thresholds = {90, 95, 100};
  auto* view = control<TResultsView>(&window, "ResultsView");
  std::vector<RunReport> reports = view->reports();
  view->setreports(std::move(reports), options);
  EXPECT_EQ(chart->thresholdlabels(),
            QStringList({"90%: list 1", "95%: list 2", "100%: not reached"}));
}

// The words beyond each level are the core's, with their contexts, and those
// of the results file's sections above the level.
TEST(BeyondPage, ShowsTheWordsBeyondTheLevelChosenWithTheirContext) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  run(window, "one.txt\ntwo.txt\n");
  auto* view = control<TResultsView>(&window, "ResultsView");
  auto* beyond = control<TBeyondTab>(&window, "BeyondPage");
  auto* level = control<QSpinBox>(&window, "BeyondLevel");
  auto* table = control<QTableView>(&window, "BeyondTable");
  EXPECT_TRUE(beyond->words().empty());  // nothing read before the page is shown
  control<QTabWidget>(&window, "ResultsPages")->setCurrentWidget(beyond);
  beyond->load();  // the offscreen window is not shown
  QTRY_VERIFY(beyond->loaded());
  EXPECT_EQ(level->value(), 3);
  EXPECT_EQ(level->minimum(), 1);
  EXPECT_EQ(level->maximum(), 3);

  const std::map<std::string, TableRows> sections = listsections(dir.read("results_tavix.txt"));
  for (int n : {3, 1, 2}) {
    SCOPED_TRACE(n);
    level->setValue(n);
    FigureOptions options;
    options.beyondlevel = n;
    const ProfileTables core = maketables(view->reports(), options);
    const std::vector<BeyondWord>& words = beyond->words();
    ASSERT_EQ(words.size(), core.beyond.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i].word, core.beyond[i].word);
      EXPECT_EQ(words[i].list, core.beyond[i].list);
      EXPECT_EQ(words[i].freq, core.beyond[i].freq);
      EXPECT_EQ(words[i].range, core.beyond[i].range);
      EXPECT_EQ(words[i].context, core.beyond[i].context);
      EXPECT_NE(uppercased(words[i].context).find(words[i].word), std::string::npos);
    }
    // The words of the file's sections of lists n+1..3 and in no list.
    std::set<std::string> expected;
    for (int32_t list = n + 1; list <= 3; ++list) {
      for (const auto& row : sections.at(typeheading(list))) expected.insert(row[0]);
    }
    for (const auto& row : sections.at("Types Not Found In Any List")) expected.insert(row[0]);
    std::set<std::string> got;
    for (const auto& row : shown(table)) got.insert(row[0]);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(control<QLabel>(&window, "BeyondCount")->text().toStdString(),
              std::to_string(expected.size()) + " words");
  }
  // The table as shown: word, list or "none", frequency, range, text, line,
  // context.
  level->setValue(2);
  const TableRows rows = shown(table);
  const auto zebras = std::find_if(rows.begin(), rows.end(),
                                   [](const auto& row) { return row[0] == "ZEBRAS"; });
  ASSERT_NE(zebras, rows.end());
  EXPECT_EQ((*zebras)[1], "none");
  EXPECT_EQ((*zebras)[4], "two.txt");
  EXPECT_EQ((*zebras)[5], "2");
  const auto data = std::find_if(rows.begin(), rows.end(),
                                 [](const auto& row) { return row[0] == "DATA"; });
  ASSERT_NE(data, rows.end());
  EXPECT_EQ((*data)[1], "three");
  EXPECT_EQ((*data)[4], "one.txt");

  // A new run starts again at its own last list, read afresh.
  run(window, "two.txt\n");
  beyond->load();
  QTRY_VERIFY(beyond->loaded());
  EXPECT_EQ(level->value(), 3);
  for (const BeyondWord& w : beyond->words()) EXPECT_EQ(w.file, 0);

  // A text gone since the run: the page says why it has no lines, and there
  // is nothing to print or save.
  run(window, "one.txt\ntwo.txt\n");
  std::filesystem::remove(dir.path() + "two.txt");
  beyond->load();
  QTRY_VERIFY(beyond->loaded());
  const QString why = control<QLabel>(&window, "BeyondCount")->text();
  EXPECT_NE(why.indexOf("two.txt"), -1) << why.toStdString();
  EXPECT_FALSE(control<QPushButton>(&window, "SaveWords")->isEnabled());
  EXPECT_FALSE(control<QPushButton>(&window, "PrintWords")->isEnabled());
}

TEST(BeyondPage, SavesCsvAndAWebPageAndRefusesAFileOfTheRun) {
  TempDir dir;
  copyfixtures(dir);
  // A reader kept as a web page is one of the texts.
  dir.write("reader.html", "<p>The hippos & the quokkas walk by the river.</p>\r\n");
  TestWindow window;
  run(window, "one.txt\ntwo.txt\nreader.html\n");
  auto* beyond = control<TBeyondTab>(&window, "BeyondPage");
  beyond->load();
  QTRY_VERIFY(beyond->loaded());
  beyond->setlevel(2);
  ASSERT_FALSE(beyond->words().empty());

  // CSV: the export's table of the words beyond, of the level shown.
  EXPECT_EQ(beyond->save(QString::fromStdString(dir.path() + "words.csv")), QString());
  // A new file gets the user's usual mode for new files, not a private one.
  {
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() + "words.csv").c_str(), &st), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  }
  FigureOptions options;
  options.beyondlevel = 2;
  const ProfileTables core =
      maketables(control<TResultsView>(&window, "ResultsView")->reports(), options);
  EXPECT_EQ(dir.read("words.csv"), csvtable(core, ExportMethods{}, "beyond"));

  // The web page: title, texts, level, a row per word with its context, the
  // text's own markup shown as text, the word in bold.
  EXPECT_EQ(beyond->save(QString::fromStdString(dir.path() + "words.html")), QString());
  const QString page = QString::fromUtf8(QByteArray::fromStdString(dir.read("words.html")));
  EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
  EXPECT_TRUE(page.contains("<title>Words beyond list two</title>"));
  EXPECT_TRUE(page.contains("one.txt, two.txt, reader.html"));
  EXPECT_TRUE(page.contains("lists 1\u20132 (BASEWRD1.txt, BASEWRD2.txt)"));
  EXPECT_EQ(page.count("<tr><td>"), static_cast<int>(beyond->words().size()));
  EXPECT_TRUE(page.contains("&lt;a note in brackets&gt;"));
  EXPECT_FALSE(page.contains("<a note"));
  EXPECT_TRUE(page.contains("&lt;p&gt;The <b>hippos</b> &amp; the quokkas"));
  EXPECT_EQ(page, beyond->pagehtml().replace(QRegularExpression("on \\d{4}-\\d\\d-\\d\\d"),
                                            page.mid(page.lastIndexOf("on "), 13)));

  // Over a text of the run, or by an unknown extension: refused, untouched.
  const std::string reader = dir.read("reader.html");
  EXPECT_TRUE(beyond->save(QString::fromStdString(dir.path() + "reader.html"))
                  .contains("file of the run"));
  EXPECT_EQ(dir.read("reader.html"), reader);
  const std::string list = dir.read("BASEWRD1.txt");
  EXPECT_FALSE(beyond->save(QString::fromStdString(dir.path() + "BASEWRD1.txt")).isEmpty());
  EXPECT_EQ(dir.read("BASEWRD1.txt"), list);
  // A folder that is not there: the file error, no file left behind.
  EXPECT_FALSE(beyond->save(QString::fromStdString(dir.path() + "no/words.csv")).isEmpty());

  // Printed: a PDF of the page.
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.path() + "words.pdf"));
  beyond->print(printer);
  EXPECT_EQ(dir.read("words.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace tavix
