// The Results view after real runs through the window: its table is the
// profile table of the results file, its words are the file's lists, and the
// text shows each word in the colour of the list the file puts it in.
#include "beyondtab.h"
#include "resultsview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "coveragechart.h"
#include "listcolours.h"
#include "results/report.h"
#include "support/resultsfile.h"
#include "support/tempdir.h"
#include "testwindow.h"

// Takes the URLs the view asks the desktop to open.
class UrlCatcher final : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

namespace tavix {
namespace {

void copyfixtures(const TempDir& dir) {
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "one.txt", "two.txt"}) {
    std::filesystem::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, dir.path() + name);
  }
}

template <typename T>
T* control(const QObject* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
  return found;
}

// A run of one.txt and two.txt from the window, the boxes named clicked.
void run(TestWindow& window, std::initializer_list<const char*> clicks = {}) {
  window.setfiletext("one.txt\ntwo.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  for (const char* box : clicks) window.box(box)->click();
  control<QPushButton>(&window, "Process_files")->click();
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
}

// The cells of the Results view's profile table, as profiletable() gives
// those of the file (no families for the words in no list: "?????").
TableRows shownprofile(const TestWindow& window) {
  const auto* table = control<QTableWidget>(&window, "ProfileTable");
  TableRows rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < table->columnCount(); ++c)
      row.push_back(table->item(r, c)->text().toStdString());
    if (row[0] == "not in the lists" && row[5].empty()) row[5] = "?????";
    rows.push_back(row);
  }
  return rows;
}

// The list code of every word of the results file's type sections.
std::map<std::string, int32_t> listsofwords(const std::string& results) {
  std::map<std::string, int32_t> lists;
  for (const auto& [heading, rows] : listsections(results)) {
    int32_t code = 0;
    for (int32_t n = 1; n <= 3; ++n) {
      if (heading == typeheading(n)) code = n;
    }
    if (heading == "Types Not Found In Any List") code = kOtherCode;
    for (const auto& row : rows) {
      if (code != 0) lists[row[0]] = code;
    }
  }
  return lists;
}

TEST(ResultsView, ShowsTheResultsFileAndColoursTheTextByItsLists) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  auto* pages = control<QTabWidget>(&window, "Pages");
  auto* view = control<TResultsView>(&window, "ResultsView");
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(view->reportcount(), 0);
  run(window);
  const std::string results = dir.read("results_tavix.txt");

  // The profile, in front after the run.
  EXPECT_EQ(pages->currentWidget(), view);
  ASSERT_EQ(view->reportcount(), 1);
  const TableRows table = profiletable(results);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(shownprofile(window), table);
  // Bar n: the share of the tokens that lists 1..n cover together.
  int64_t covered = 0;
  QStringList bars;
  for (int n = 1; n <= 3; ++n) {
    covered += std::stoll(table[static_cast<std::size_t>(n - 1)][1]);
    const std::string share = percenttext(static_cast<int32_t>(covered), std::stoi(table[4][1]), 0);
    bars << QString::fromStdString((n == 1 ? "1" : "1\u2013" + std::to_string(n)) + ": " + share +
                                   "%");
  }
  EXPECT_EQ(control<TCoverageChart>(&window, "CoverageChart")->barlabels(), bars);

  // The words of list 2: the file's section, word by word.
  auto* wordlist = control<QComboBox>(&window, "WordList");
  wordlist->setCurrentIndex(wordlist->findData(2));
  const QAbstractItemModel* words = control<QTableView>(&window, "WordTable")->model();
  TableRows shown;
  for (int r = 0; r < words->rowCount(); ++r) {
    // Word, frequency, range, F1, F2 in the view; word, range, frequency,
    // F1, F2 in the file.
    std::vector<std::string> row;
    for (int c : {0, 2, 1, 3, 4}) row.push_back(words->index(r, c).data().toString().toStdString());
    shown.push_back(row);
  }
  const TableRows section = listsections(results).at("Types Found In Base List Two");
  EXPECT_EQ(shown, section);
  control<QLineEdit>(&window, "WordFilter")->setText("river");
  ASSERT_EQ(words->rowCount(), 2);
  EXPECT_EQ(words->index(0, 0).data().toString(), "RIVER");
  EXPECT_EQ(words->index(1, 0).data().toString(), "RIVERS");
  EXPECT_EQ(control<QLabel>(&window, "WordCount")->text().toStdString(),
            "2 of " + std::to_string(section.size()) + " words");

  // Every word of the text in the colour of the list the file puts it in.
  control<QTabWidget>(&window, "ResultsPages")->setCurrentIndex(2);
  auto* texts = control<QComboBox>(&window, "TextFiles");
  const std::map<std::string, int32_t> lists = listsofwords(results);
  std::map<int32_t, int> painted;
  for (int f = 0; f < texts->count(); ++f) {
    texts->setCurrentIndex(f);
    const ColouredText* text = view->showntext();
    ASSERT_NE(text, nullptr);
    const QTextDocument* document = control<QPlainTextEdit>(&window, "TextView")->document();
    ASSERT_EQ(document->blockCount(), static_cast<int>(text->lines.size()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const auto line = static_cast<std::size_t>(block.blockNumber());
      const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
      for (std::size_t i = text->firstspan[line]; i < text->firstspan[line + 1]; ++i) {
        const WordSpan& span = text->spans[i];
        const std::string word =
            uppercased(block.text().mid(span.offset, span.length).toLatin1().toStdString());
        SCOPED_TRACE(word);
        ASSERT_EQ(lists.count(word), 1u);
        const int32_t code = lists.at(word);
        bool found = false;
        for (const QTextLayout::FormatRange& range : formats) {
          if (range.start == span.offset && range.length == span.length) {
            EXPECT_EQ(range.format.foreground().color(), listcolour(code));
            found = true;
          }
        }
        EXPECT_TRUE(found);
        ++painted[code];
      }
    }
  }
  EXPECT_GT(painted[1], 0);
  EXPECT_GT(painted[2], 0);
  EXPECT_GT(painted[3], 0);
  EXPECT_GT(painted[kOtherCode], 0);

  // A run that cannot start leaves the log in front and the results of the
  // run before, whose file it left as it was.
  pages->setCurrentIndex(0);
  window.setfiletext("");
  control<QPushButton>(&window, "Process_files")->click();
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(view->reportcount(), 1);
  EXPECT_FALSE(control<QLabel>(&window, "Notice")->isVisibleTo(view));
}

TEST(ResultsView, BatchRunShowsEachResultsFileAndOpensItOnTheDesktop) {
  TempDir dir;
  copyfixtures(dir);
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  TestWindow window;
  run(window, {"BatchFiles"});
  auto* view = control<TResultsView>(&window, "ResultsView");
  auto* files = control<QComboBox>(&window, "ResultsFiles");
  ASSERT_EQ(files->count(), 2);
  for (int i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "one_tavix.txt" : "two_tavix.txt";
    SCOPED_TRACE(name);
    files->setCurrentIndex(i);
    EXPECT_EQ(files->currentText().toStdString(), name);
    EXPECT_EQ(view->shownreport()->resultsname, name);
    EXPECT_EQ(shownprofile(window), profiletable(dir.read(name)));
    EXPECT_EQ(control<QComboBox>(&window, "TextFiles")->count(), 1);

    catcher.urls.clear();
    control<QPushButton>(&window, "OpenResults")->click();
    control<QPushButton>(&window, "OpenFolder")->click();
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    EXPECT_EQ(catcher.urls,
              QList<QUrl>({QUrl::fromLocalFile(QString::fromStdString(dir.path() + name)),
                           QUrl::fromLocalFile(QString::fromStdString(folder))}));
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// A UTF-8 text is shown with every character of the file, those Windows-1252
// lacks (read as word separators) too, an invalid sequence as U+FFFD; each
// word is coloured where it stands on the screen.
TEST(ResultsView, ShowsAUtf8TextWithItsCharacters) {
  TempDir dir;
  copyfixtures(dir);
  const std::string line =
      "caf\xC3\xA9 \xE2\x80\x9Criver\xE2\x80\x9D \xCF\x83" "ea \xF0\x9F\x8C\x8Arivers \xFF" "bank";
  dir.write("utf8.txt", "\xEF\xBB\xBF" + line + "\r\n");
  TestWindow window;
  window.setfiletext("utf8.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  control<QPushButton>(&window, "Process_files")->click();
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
  control<QTabWidget>(&window, "ResultsPages")->setCurrentIndex(2);
  const QString shown = control<QPlainTextEdit>(&window, "TextView")->toPlainText();
  EXPECT_EQ(shown, QString::fromUtf8(line.substr(0, line.find("\xFF"))) + QChar(0xFFFD) + "bank");
  const ColouredText* text = control<TResultsView>(&window, "ResultsView")->showntext();
  ASSERT_NE(text, nullptr);
  QStringList words;
  for (const WordSpan& span : text->spans) words << shown.mid(span.offset, span.length);
  EXPECT_EQ(words, QStringList({QString::fromUtf8("caf\xC3\xA9"), "river", "ea", "rivers", "bank"}));
}

// The first results get room: a window of the start size grows once, as far
// as the screen allows; a size the user set, now or in the last session, stays.
TEST(ResultsView, FirstResultsGrowAWindowOfTheStartSizeOnce) {
  TempDir dir;
  copyfixtures(dir);
  {
    TestWindow window;
    const QSize start = window.size();
    run(window);
    const QSize room = window.screen()->availableGeometry().size();
    EXPECT_EQ(window.size(), start.expandedTo(QSize(1100, 720)).boundedTo(room));
    window.resize(start);
    run(window);
    EXPECT_EQ(window.size(), start);
  }
  QSettings settings(QString::fromStdString(dir.path() + "settings.ini"), QSettings::IniFormat);
  {
    TestWindow window(&settings);
    window.resize(window.minimumSizeHint());
    window.close();  // keeps its size
  }
  TestWindow window(&settings);
  const QSize kept = window.size();
  run(window);
  EXPECT_EQ(window.size(), kept);
}

// Pictures of the Results view for the user guide (scripts/screenshots.sh
// runs this under Xvfb): the five sample texts against the starter lists, in
// a window as large as the screen, or TAVIX_RESULTS_SHOTS_SIZE ("1100x680").
TEST(ResultsView, SavesScreenshotsWhenAsked) {
  const QString folder = qEnvironmentVariable("TAVIX_RESULTS_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "TAVIX_RESULTS_SHOTS not set";
  // The status bar shows the work folder: one of a plain name, made afresh
  // (TempDir brings the current folder back at the end).
  TempDir dir;
  const std::filesystem::path demo = std::filesystem::temp_directory_path() / "tavix-demo";
  std::filesystem::remove_all(demo);
  const std::string work = demo.string() + "/";
  std::filesystem::create_directories(work + "samples");
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } cleanup{demo};
  const std::string data = TAVIX_DATA_DIR;
  for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    std::filesystem::copy_file(data + "/" + list, work + list);
  }
  QString files;
  for (const char* text : {"carroll-alice.txt", "faraday-candle.txt", "mill-liberty.txt",
                           "wells-time-machine.txt", "wilde-earnest.txt"}) {
    std::filesystem::copy_file(data + "/samples/" + text, work + "samples/" + text);
    files += QStringLiteral("samples/%1\n").arg(QLatin1String(text));
  }
  std::filesystem::current_path(work);
  TestWindow window;
  window.setfiletext(files);
  window.chosen = {{"results"}};
  window.Save1Click();
  QRect area = window.screen()->availableGeometry();
  const QStringList size = qEnvironmentVariable("TAVIX_RESULTS_SHOTS_SIZE").split(QLatin1Char('x'));
  if (size.size() == 2) area.setSize(QSize(size[0].toInt(), size[1].toInt()));
  window.setGeometry(area);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto shoot = [&](const char* name) {
    QTest::qWait(300);
    EXPECT_TRUE(window.grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
  };
  // The window during the run, held as it reads the third text.
  holdrun(
      window, [](const RunProgress& p) { return p.filesdone == 2 && !p.file.empty(); },
      [&] { shoot("window-run.png"); });
  control<QPushButton>(&window, "Process_files")->click();
  ASSERT_TRUE(window.errors.empty());
  shoot("results-profile.png");

  auto* pages = control<QTabWidget>(&window, "ResultsPages");
  pages->setCurrentIndex(1);
  auto* wordlist = control<QComboBox>(&window, "WordList");
  wordlist->setCurrentIndex(wordlist->findData(2));
  control<QTableView>(&window, "WordTable")->sortByColumn(1, Qt::DescendingOrder);
  shoot("results-words.png");

  pages->setCurrentIndex(2);
  auto* texts = control<QComboBox>(&window, "TextFiles");
  texts->setCurrentIndex(texts->count() - 1);
  // Past the header of the book, into the play.
  auto* view = control<QPlainTextEdit>(&window, "TextView");
  const QTextCursor act = view->document()->find(QStringLiteral("FIRST ACT"));
  if (!act.isNull()) {
    QTextCursor at(view->document());
    at.setPosition(act.selectionStart());
    view->setTextCursor(at);
    view->centerCursor();
  }
  shoot("results-text.png");

  // The row per text, then the words beyond the last list.
  pages->setCurrentIndex(3);
  shoot("results-texts.png");
  pages->setCurrentIndex(4);
  QTRY_VERIFY_WITH_TIMEOUT(control<TBeyondTab>(&window, "BeyondPage")->loaded(), 60000);
  shoot("results-beyond.png");
}

}  // namespace
}  // namespace tavix

#include "resultsview_test.moc"
