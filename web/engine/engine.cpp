// The entry point of the page's engine: tavix-cli's main (cli/main.cpp,
// renamed tavixclimain in this build), under a C name JavaScript can call.
// The caller puts the inputs in the instance's file system, makes the run's
// folder current and passes the command line without the program name in
// argv[0], as main gets it; the return value is tavix-cli's exit status.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <iostream>

int tavixclimain(int argc, char** argv);

extern "C" EMSCRIPTEN_KEEPALIVE int tavix_cli(int argc, char** argv) {
  const int status = tavixclimain(argc, argv);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  return status;
}
