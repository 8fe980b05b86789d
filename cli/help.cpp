/*
 * Builds the text of --help: the synopsis of every command, what the program does and what -C
 * changes, then each command's own help part in the order profile, move-copy, headwords, restore,
 * and last the meaning of every exit status.
 */
#include "commands.h"

namespace tavix {

std::string helptext() {
  // Each command part comes from that command's help function, which builds its option table, so
  // option lines are never written twice; the exit statuses listed here must agree with those in
  // commands.h.
  return "Usage: tavix-cli profile [OPTIONS] FILE...\n"
         "       tavix-cli move-copy [OPTIONS]\n"
         "       tavix-cli headwords [OPTIONS]\n"
         "       tavix-cli restore [OPTIONS] [NAME]\n"
         "       tavix-cli --help | --version\n"
         "\n"
         "Profiles the vocabulary of plain-text files against the graded base word lists\n"
         "BASEWRD1.txt, BASEWRD2.txt, ... of the current directory, and edits those lists.\n"
         "With -C DIR a command works in DIR instead, as if started there: the lists,\n"
         "the files it is given and the files it writes are taken from DIR.\n" +
         profilehelp() + movecopyhelp() + headwordshelp() + restorehelp() +
         "\nExit status: 0 done; 1 could not do its work, or a file error (no list was\n"
         "changed); 2 usage error; 3 the word store failed beyond repair; 4 a profile\n"
         "wrote its results but left out an input; 5 a change of lists could neither be\n"
         "finished nor undone: the message names the lists that are new, and the next\n"
         "command in the folder finishes it (do not rerun it); 6 a profile updated the\n"
         "lists, but its export failed (do not rerun the update).\n";
}

}  // namespace tavix
