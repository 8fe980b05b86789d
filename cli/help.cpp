#include "commands.h"

namespace tavix {

std::string helptext() {
  return "Usage: tavix-cli profile [OPTIONS] FILE...\n"
         "       tavix-cli move-copy [OPTIONS]\n"
         "       tavix-cli headwords [OPTIONS]\n"
         "       tavix-cli --help | --version\n";
}

}  // namespace tavix
