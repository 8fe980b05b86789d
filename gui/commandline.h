// The window's own command-line options, read before the window system
// starts so that they work without a display (help2man reads them at build
// time).
#ifndef TAVIX_GUI_COMMANDLINE_H_
#define TAVIX_GUI_COMMANDLINE_H_

#include <QStringList>
#include <ostream>

namespace tavix {

// Answers "-h"/"--help" (the usage text) and "-v"/"--version" ("tavix 1.32")
// on out. arguments are the whole command line, the program first.
// Returns 0 when one of them was answered, 1 when out could not take the text
// (the message on err), and -1 when the arguments ask for neither and the
// window is to start. Every other argument, such as Qt's own options
// ("-style fusion"), is left to QApplication.
[[nodiscard]] int answerinfooption(const QStringList& arguments, std::ostream& out,
                                   std::ostream& err);

}  // namespace tavix

#endif  // TAVIX_GUI_COMMANDLINE_H_
