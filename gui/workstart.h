// The window's start: the folder it works in, from its command line, the
// current directory, the settings of earlier sessions and the per-user
// folder (see base/workfolder.h). Needs no display.
#ifndef TAVIX_GUI_WORKSTART_H_
#define TAVIX_GUI_WORKSTART_H_

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

class QSettings;

namespace tavix {

// The key of the settings under which File > Work Folder keeps its folder.
inline constexpr char kWorkFolderKey[] = "WorkFolder";

struct WindowStart {
  int status = -1;  // -1: show the window; else end the program with this status
  QString notice;   // what the window should tell the user once it is up; empty for nothing
  std::string starters;  // the installed folder of the starter lists, ending with "/"
  QStringList files;     // the files given on the command line, absolute, for Files to process
};

// Chooses the work folder and makes it the current directory. arguments are
// the command line after QApplication took its own options (the program
// first; a word that is not an option and names an existing file, not a
// folder, is a file to process, as a file manager passes it; one other word
// names the folder); programdir is the
// folder of the executable, below which the starter lists are looked for in
// the installed data folder; settings hold the remembered folder (null for
// none; a remembered folder that is gone is removed from them). A folder
// named on the command line that cannot be used, or a second one, ends the
// program with status 2 and the reason on err. When the chosen folder cannot
// be entered the current directory stays, and notice says so.
[[nodiscard]] WindowStart startworkfolder(const QStringList& arguments, const QString& programdir,
                                          QSettings* settings, std::ostream& err);

}  // namespace tavix

#endif  // TAVIX_GUI_WORKSTART_H_
