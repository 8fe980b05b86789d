// File > Export... in the window: the tables of the last run written as
// JSON, CSV or XLSX without running again, the same tables the core makes
// of the run; a name that would replace a file of the run is refused with
// nothing written; the menu item waits for a run's results.
#include <gtest/gtest.h>

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export.h"
#include "messagebar.h"
#include "resultsview.h"
#include "run/runtables.h"
#include "support/tempdir.h"
#include "testwindow.h"

namespace tavix {
namespace {

template <typename T>
T* control(const QObject* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (found == nullptr) throw std::logic_error(std::string("no control ") + name);
  return found;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "one.txt", "two.txt"}) {
      std::filesystem::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, dir.path() + name);
    }
    // Texts whose names an export could take.
    dir.write("data.json", "The data of the garden.\r\n");
    dir.write("notes-texts.csv", "river,house,garden\r\n");
    exportitem = control<QAction>(&window, "Export1");
  }

  void run(const QString& files) {
    window.setfiletext(files);
    window.chosen = {{"results"}};
    window.Save1Click();
    control<QPushButton>(&window, "Process_files")->click();
  }

  // File > Export... with name chosen in its dialog.
  void exportto(const std::string& name) {
    window.errors.clear();
    window.chosen = {{QString::fromStdString(name)}};
    exportitem->trigger();
  }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> folder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      files[name] = dir.read(name);
    }
    return files;
  }

  TempDir dir;
  TestWindow window;
  QAction* exportitem = nullptr;
};

TEST_F(ExportTest, WritesTheTablesOfTheLastRunInEachFormat) {
  EXPECT_FALSE(exportitem->isEnabled());
  run("one.txt\ntwo.txt\ndata.json\n");
  ASSERT_TRUE(window.errors.empty());
  EXPECT_TRUE(exportitem->isEnabled());
  const std::map<std::string, std::string> before = folder();
  const std::vector<std::string> log = window.filelines();
  const int loglines = window.progresslinecount();
  const std::vector<RunReport>& reports = control<TResultsView>(&window, "ResultsView")->reports();
  const ProfileTables tables = maketables(reports, FigureOptions{});

  // JSON: one document with every table, the words beyond the last list with
  // their contexts.
  exportto("out.json");
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
  EXPECT_EQ(window.dialogs.back(), TestWindow::FileDialog::kExport);
  EXPECT_EQ(control<TMessageBar>(&window, "MessageBar")->text().toStdString(),
            "Exported to " + dir.path() + "out.json");
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromStdString(dir.read("out.json"))).object();
  EXPECT_EQ(json["schema_version"].toString().toStdString(), kExportSchemaVersion);
  EXPECT_EQ(json["beyond"]["level"].toInt(), 3);
  const QJsonArray words = json["beyond"]["words"].toArray();
  ASSERT_EQ(words.size(), static_cast<qsizetype>(tables.beyond.size()));
  ASSERT_FALSE(words.isEmpty());
  // The methods name the window's options as they stood for the run.
  const QJsonObject options = json["methods"]["options"].toObject();
  EXPECT_EQ(options["Number of Baseword Files"].toString(), "3");
  EXPECT_EQ(options["Basewrd1 On"].toString(), "on");
  EXPECT_EQ(options["BatchFiles"].toString(), "off");
  EXPECT_EQ(options["coverage thresholds"].toString(), "95,98");

  // CSV: a file per table, those the core makes of the run.
  exportto("out.csv");
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
  const ExportMethods none;
  for (const char* table : {"profile", "texts", "words", "families", "coverage", "beyond"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(dir.read(std::string("out-") + table + ".csv"), csvtable(tables, none, table));
  }
  EXPECT_TRUE(dir.exists("out-methods.csv"));
  EXPECT_NE(control<TMessageBar>(&window, "MessageBar")->text().indexOf("out-profile.csv"), -1);

  // XLSX: a workbook (a zip file).
  exportto("out.xlsx");
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
  EXPECT_EQ(dir.read("out.xlsx").substr(0, 4), std::string("PK\x03\x04", 4));

  // Nothing of the run changed, and it did not run again.
  std::map<std::string, std::string> after = folder();
  for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
  EXPECT_EQ(window.progresslinecount(), loglines);
  EXPECT_EQ(window.filelines(), log);

  // A cancelled dialog writes nothing.
  window.chosen.clear();
  exportitem->trigger();
  EXPECT_EQ(folder().size(), after.size());
}

// The question before files are replaced names every one of them, once the
// extension is known (all seven of a CSV export); Cancel writes nothing.
TEST_F(ExportTest, AsksBeforeReplacingAndNamesEveryFile) {
  run("one.txt\ntwo.txt\n");
  ASSERT_TRUE(window.errors.empty());
  exportto("teach.csv");
  exportto("teach.json");
  ASSERT_TRUE(window.errors.empty());
  ASSERT_TRUE(window.asked.empty());
  const std::map<std::string, std::string> before = folder();

  struct Case {
    const char* name;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"teach.csv",
       {"teach-profile.csv", "teach-texts.csv", "teach-words.csv", "teach-families.csv",
        "teach-coverage.csv", "teach-beyond.csv", "teach-methods.csv"}},
      {"teach.json", {"teach.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.asked.clear();
    window.answers = {false};
    exportto(dir.path() + c.name);
    ASSERT_EQ(window.asked.size(), 1u);
    for (const std::string& file : c.named) {
      EXPECT_NE(window.asked.front().indexOf(QString::fromStdString(dir.path() + file)), -1)
          << file << " in " << window.asked.front().toStdString();
    }
    EXPECT_EQ(folder(), before);
  }
  // A new name is not asked about.
  window.asked.clear();
  exportto(dir.path() + "fresh.xlsx");
  EXPECT_TRUE(window.asked.empty());
  EXPECT_TRUE(dir.exists("fresh.xlsx"));
}

// The thresholds and the known words of the window's options reach the
// figures and the export; thresholds that are no such list, or known words
// that cannot be read, stop the run before it starts.
TEST_F(ExportTest, TheWindowsThresholdsAndKnownWordsReachTheFigures) {
  dir.write("known.txt", "RIVER\r\nHOUSE\r\n");
  control<QLineEdit>(&window, "Thresholds")->setText("90,97.5");
  control<QLineEdit>(&window, "Known_words")->setText("known.txt");
  run("one.txt\ntwo.txt\n");
  ASSERT_TRUE(window.errors.empty());
  const FigureOptions& options = control<TResultsView>(&window, "ResultsView")->options();
  EXPECT_EQ(options.thresholds, std::vector<double>({90.0, 97.5}));
  EXPECT_EQ(options.known, std::vector<std::string>({"HOUSE", "RIVER"}));
  exportto("k.json");
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromStdString(dir.read("k.json"))).object();
  EXPECT_EQ(json["methods"]["options"].toObject()["coverage thresholds"].toString(), "90,97.5");

  struct Case {
    const char* thresholds;
    const char* known;
    const char* said;
  };
  const Case cases[] = {
      {"95,abc", "", "Coverage thresholds must be"},
      {"0", "", "Coverage thresholds must be"},
      {"95", "nosuch.txt", "nosuch.txt is not a file Tavix can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thresholds);
    control<QLineEdit>(&window, "Thresholds")->setText(c.thresholds);
    control<QLineEdit>(&window, "Known_words")->setText(c.known);
    window.asked.clear();
    const int lines = window.progresslinecount();
    control<QPushButton>(&window, "Process_files")->click();
    ASSERT_EQ(window.asked.size(), 1u);
    EXPECT_TRUE(window.asked.front().contains(QLatin1String(c.said)))
        << window.asked.front().toStdString();
    EXPECT_EQ(window.progresslinecount(), lines);  // no run
  }
}

TEST_F(ExportTest, RefusesAFileOfTheRunAndWritesNothing) {
  run("one.txt\ntwo.txt\ndata.json\nnotes-texts.csv\n");
  ASSERT_TRUE(window.errors.empty());
  const std::map<std::string, std::string> before = folder();
  struct Case {
    const char* name;
    const char* why;    // in the message, with the file named
    const char* named;
  };
  const Case cases[] = {
      {"data.json", "a file of the run", "data.json"},               // an input text
      {"notes.csv", "a file of the run", "notes-texts.csv"},         // its texts table: an input
      {"results_tavix.json", nullptr, nullptr},                      // not the results file
      {"BASEWRD1.txt", "no known format", "BASEWRD1.txt"},           // a base list
      {"results_tavix.txt", "no known format", "results_tavix.txt"}, // the results file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exportto(dir.path() + c.name);
    if (c.why == nullptr) {
      EXPECT_TRUE(window.errors.empty());
      continue;
    }
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_NE(window.errors.front().indexOf(QLatin1String(c.why)), -1)
        << window.errors.front().toStdString();
    EXPECT_NE(window.errors.front().indexOf(QLatin1String(c.named)), -1);
  }
  std::map<std::string, std::string> after = folder();
  after.erase("results_tavix.json");
  EXPECT_EQ(after, before);

  // A run that cannot start leaves the results of the run before to export.
  run("");
  EXPECT_TRUE(exportitem->isEnabled());
}

}  // namespace
}  // namespace tavix
