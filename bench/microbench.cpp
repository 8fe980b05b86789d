// Micro-benchmarks of the steps every word of a text goes through: reading
// its line, cutting it out, and counting it in the word tree.
//
//   build/bench/tavix-microbench [--benchmark_filter=REGEX] [TEXT]
//
// TEXT is the text read (default: a sample text of data/samples). The word
// counting runs in a temporary folder (tree.dvp is made there).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/textfile.h"
#include "scan/chartable.h"
#include "scan/linewords.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"

namespace tavix {
namespace {

std::string textname = TAVIX_SAMPLE_TEXT;

// The lines of the text, without their ends.
const std::vector<std::string>& lines() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    TextReader reader(textname);
    std::string line;
    while (reader.readline(line)) out.push_back(line);
    return out;
  }();
  return all;
}

struct Words {
  static constexpr bool kText = false;
  std::vector<std::string>* into = nullptr;
  int64_t count = 0;
  void word(std::string_view w) {
    ++count;
    if (into != nullptr) into->emplace_back(w);
  }
};

// The words of the text, as the scan cuts them.
const std::vector<std::string>& words() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    Words sink{&out};
    LineWords cutter(defaultchartable(), false);
    for (const std::string& line : lines()) {
      cutter.startline(true);
      cutter.add(line, sink);
      cutter.endline(sink);
    }
    return out;
  }();
  return all;
}

// Cutting the words of every line (in memory).
void CutWords(benchmark::State& state) {
  LineWords cutter(defaultchartable(), false);
  int64_t bytes = 0;
  for (const std::string& line : lines()) bytes += static_cast<int64_t>(line.size()) + 1;
  Words sink;
  for (auto _ : state) {
    for (const std::string& line : lines()) {
      cutter.startline(true);
      cutter.add(line, sink);
      cutter.endline(sink);
    }
  }
  benchmark::DoNotOptimize(sink.count);
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(CutWords);

// Reading the text file and cutting its words, as the scan does.
void ReadAndCutWords(benchmark::State& state) {
  LineWords cutter(defaultchartable(), false);
  Words sink;
  int64_t bytes = 0;
  for (auto _ : state) {
    TextReader reader(textname);
    LinePiece piece;
    while (reader.readpiece(piece)) {
      if (piece.starts) cutter.startline(true);
      cutter.add(piece.text, sink);
      if (piece.ends) cutter.endline(sink);
      bytes += static_cast<int64_t>(piece.text.size());
    }
    reader.close();
  }
  benchmark::DoNotOptimize(sink.count);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(ReadAndCutWords);

// Counting every word of the text in the word trees of a fresh store:
// through the scan's index (state.range(0) 1), or in the records alone (0).
void CountWords(benchmark::State& state) {
  const std::vector<std::string>& all = words();
  NodeStore store;
  for (auto _ : state) {
    state.PauseTiming();
    storereset(store);
    store.indexing = state.range(0) != 0;
    state.ResumeTiming();
    for (const std::string& w : all) {
      store.depth = 0;
      benchmark::DoNotOptimize(
          addtowrdlist(store, rootfor(store.wordroot, w), w, store.wordgrown, 1));
    }
  }
  closetree(store);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(CountWords)->ArgName("index")->Arg(1)->Arg(0);

}  // namespace
}  // namespace tavix

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 2) {
    std::cerr << "Usage: tavix-microbench [benchmark options] [TEXT]\n";
    return 2;
  }
  if (argc == 2) {
    char* real = realpath(argv[1], nullptr);
    if (real == nullptr) {
      std::perror(argv[1]);
      return 2;
    }
    tavix::textname = real;
    free(real);
  }
  // tree.dvp goes to a folder of its own.
  char folder[] = "/tmp/tavix-microbench-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
    std::perror("tavix-microbench");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove("tree.dvp");
  if (chdir("/") != 0 || rmdir(folder) != 0) std::perror(folder);
  return 0;
}
