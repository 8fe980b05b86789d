// Nothing heavy on the window's thread: while the Beyond level page reads
// the texts for its contexts and while File > Export... writes a workbook
// of a large text, the event loop is never held up for long. A timer that
// should fire every 10 ms measures the longest gap between its ticks.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>

#include "beyondtab.h"
#include "support/tempdir.h"
#include "testwindow.h"

namespace tavix {
namespace {

constexpr qint64 kLongestStallMs = 250;

// The longest time the event loop went without serving a 10 ms timer, from
// start() on.
class StallMeter {
 public:
  StallMeter() {
    tick_.setInterval(10);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  void start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    tick_.start();
  }
  [[nodiscard]] qint64 longest() {
    longest_ = std::max(longest_, clock_.elapsed() - last_);
    return longest_;
  }

 private:
  QTimer tick_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

// A text of some megabytes with tens of thousands of words in no list.
std::string largetext() {
  std::string text;
  text.reserve(std::size_t{6} << 20);
  for (int i = 0; text.size() < (std::size_t{6} << 20); ++i) {
    std::string word = "q";
    for (int n = i % 40000; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    text += "the river and the " + word + " by the house of a garden\n";
  }
  return text;
}

TEST(EventLoop, NeverStallsOnTheBeyondPageOrAnExport) {
  TempDir dir;
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    std::filesystem::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, dir.path() + name);
  }
  dir.write("large.txt", largetext());
  TestWindow window;
  window.setfiletext("large.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.findChild<QPushButton*>("Process_files")->click();
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();

  StallMeter meter;
  auto* beyond = window.findChild<TBeyondTab*>("BeyondPage");
  ASSERT_NE(beyond, nullptr);
  meter.start();
  window.findChild<QTabWidget*>("ResultsPages")->setCurrentWidget(beyond);
  beyond->load();
  QTRY_VERIFY_WITH_TIMEOUT(beyond->loaded(), 120000);
  EXPECT_FALSE(beyond->words().empty());
  const qint64 page = meter.longest();
  RecordProperty("beyond_page_longest_stall_ms", static_cast<int>(page));
  EXPECT_LE(page, kLongestStallMs) << "the Beyond level page";

  for (const char* name : {"large.xlsx", "large.json"}) {
    SCOPED_TRACE(name);
    meter.start();
    window.chosen = {{QString::fromStdString(dir.path() + name)}};
    window.findChild<QAction*>("Export1")->trigger();
    EXPECT_TRUE(window.errors.empty());
    EXPECT_TRUE(dir.exists(name));
    const qint64 stall = meter.longest();
    RecordProperty(std::string(name) + "_longest_stall_ms", static_cast<int>(stall));
    EXPECT_LE(stall, kLongestStallMs) << "the export";
  }
}

}  // namespace
}  // namespace tavix
