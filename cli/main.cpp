// tavix-cli: the command-line front end.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
  using namespace tavix;
  // The program's name is dropped; the command word is split off next and the rest goes to the
  // command's parser.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usageerror(std::cerr, "missing command");
  const std::string command = args.front();
  args.erase(args.begin());
  int status;
  // --help, -h and --version count only as the first word; after a command word they go to that
  // command's own parser.
  if (command == "--help" || command == "-h") {
    std::cout << helptext();
    status = 0;
  } else if (command == "--version") {
    std::cout << kProgramName << " " << TAVIX_VERSION << "\n";
    status = 0;
  } else if (command == "profile") {
    status = profilecommand(args, std::cout, std::cerr);
  } else if (command == "move-copy") {
    status = movecopycommand(args, std::cout, std::cerr);
  } else if (command == "headwords") {
    status = headwordscommand(args, std::cout, std::cerr);
  } else if (command == "restore") {
    status = restorecommand(args, std::cout, std::cerr);
  } else {
    // An unknown command returns at once, before anything is written to standard output.
    return usageerror(std::cerr, "unknown command '" + command + "'");
  }
  std::cout.flush();
  // A failed write to standard output turns a status of 0 into 1 but keeps any other failure
  // status, so the command's own reason wins.
  if (!std::cout) {
    std::cerr << kProgramName << ": error writing to standard output\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
