#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace tavix {

int answerinfooption(const QStringList& arguments, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  // "-style" is one option of Qt's, not the letters s, t, y, l, e.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QCoreApplication::translate(
      "tavix",
      "Opens the window of Tavix, the vocabulary profiler. It profiles plain-text files\n"
      "against the graded base word lists BASEWRD1.txt, BASEWRD2.txt, ... of its work\n"
      "folder, writes the results file, and edits the lists.\n"
      "\n"
      "The work folder is DIR when it is given; else the current directory when it\n"
      "holds BASEWRD1.txt; else the folder last chosen with File > Work Folder; else\n"
      "the folder tavix in $XDG_DATA_HOME (~/.local/share/tavix), which the first\n"
      "start makes and fills with the starter lists. Scratch files and results files\n"
      "named without a folder go to the work folder too.\n"
      "\n"
      "Each FILE given (as a file manager opens texts with Tavix) is put into Files to\n"
      "process."));
  parser.addPositionalArgument(
      QStringLiteral("DIR"),
      QCoreApplication::translate("tavix", "The work folder (default: see above)."),
      QStringLiteral("[DIR]"));
  parser.addPositionalArgument(
      QStringLiteral("FILE"), QCoreApplication::translate("tavix", "A text to process."),
      QStringLiteral("[FILE...]"));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QCoreApplication::translate("tavix", "Show this help and exit."));
  const QCommandLineOption version(
      {QStringLiteral("v"), QStringLiteral("version")},
      QCoreApplication::translate("tavix", "Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  // Unknown options and other words are Qt's or the window's; only ours count here.
  (void)parser.parse(arguments);

  QString text;
  if (parser.isSet(help)) {
    // The parser's own usage line names the running file (or no file when
    // there is no application object yet); the program's name is fixed.
    QString body = parser.helpText();
    body.remove(0, body.indexOf(QLatin1Char('\n')) + 1);
    text = QStringLiteral("Usage: tavix [OPTIONS] [QT OPTIONS] [DIR] [FILE...]\n\n") + body +
           QCoreApplication::translate(
               "tavix", "\nQt's standard options, such as -style NAME or -platform NAME, are\n"
                        "passed on to Qt.\n");
  } else if (parser.isSet(version)) {
    text = QStringLiteral("tavix " TAVIX_VERSION "\n");
  } else {
    return -1;
  }
  out << text.toStdString();
  out.flush();
  if (!out) {
    err << "tavix: error writing to standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace tavix
