// The parts of a run that loading and updating base lists work on, in a
// fresh program directory, with words scanned into the store by hand.
#ifndef TAVIX_TESTS_BASELISTS_LISTFIXTURE_H_
#define TAVIX_TESTS_BASELISTS_LISTFIXTURE_H_

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/progresslog.h"
#include "base/runcounters.h"
#include "base/runsettings.h"
#include "baselists/loader.h"
#include "scan/chartable.h"
#include "scan/stoplist.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {

using Lines = std::vector<std::string>;

class ListTest : public ::testing::Test {
 protected:
  ListTest() : log(screen) {
    settings.progdir = dir.path();
    storereset(store);
  }
  ~ListTest() override { closetree(store); }

  // Counts every word as an occurrence in input file `file`, as the scan
  // does (a new word is one more in othertypes).
  void scan(int32_t file, std::initializer_list<const char*> words) {
    for (const char* w : words) {
      store.depth = 0;
      if (addtowrdlist(store, rootfor(store.wordroot, w), w, store.wordgrown, file)) {
        ++counters.othertypes;
      }
    }
  }
  void scan(std::initializer_list<const char*> words) { scan(1, words); }

  // Loads list n from its lines, with the stop list or without.
  void load(int32_t n, const Lines& lines, bool usestoplist = false) {
    loadbaselist(log, store, counters, chartable, usestoplist ? &stoplist : nullptr, n, lines);
  }
  // Loads the selected lists of the program directory.
  void loadall() { loadbaselists(log, store, counters, chartable, settings, stoplist); }

  int32_t code(const std::string& w) { return lookuplist(store, rootfor(store.wordroot, w), w); }

  TempDir dir;
  FakeScreen screen;
  ProgressLog log;
  NodeStore store;
  RunCounters counters;
  RunSettings settings;
  CharTable chartable = defaultchartable();
  StopList stoplist;
};

}  // namespace tavix

#endif  // TAVIX_TESTS_BASELISTS_LISTFIXTURE_H_
