// The entry point of the page's engine: tavix-cli's main (cli/main.cpp,
// renamed tavixclimain in this build), under a C name JavaScript can call.
// The caller puts the inputs in the instance's file system, makes the run's
// folder current and passes the command line, the program name in argv[0],
// as main gets it; the return value is tavix-cli's exit status.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <iostream>

int tavixclimain(int argc, char** argv);

// Hands how far the text being read is read to the instance's
// tavixprogress(done, size), when the caller set one.
EM_JS(void, postfileprogress, (double done, double size), {
  if (Module.tavixprogress) Module.tavixprogress(done, size);
});

namespace tavix {

void webfileprogress(int64_t done, int64_t size) {
  postfileprogress(static_cast<double>(done), static_cast<double>(size));
}

}  // namespace tavix

extern "C" EMSCRIPTEN_KEEPALIVE int tavix_cli(int argc, char** argv) {
  const int status = tavixclimain(argc, argv);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  return status;
}
