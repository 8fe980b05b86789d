/*
 * Turns the command line into a WindowStart: words naming existing files become files to process,
 * and the others make at most one work folder. findworkfolder then chooses the folder, which
 * becomes the current directory. Status 2, with a message on err, ends the start on a second
 * folder, on no usable folder, or on a given folder that cannot be entered.
 */
#include "workstart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "base/paths.h"
#include "base/workfolder.h"
#include "displaytext.h"

namespace tavix {

WindowStart startworkfolder(const QStringList& arguments, const QString& programdir,
                            QSettings* settings, std::ostream& err) {
  WindowStart start;
  // The words that are no options; after "--" every word.
  QStringList folders;
  bool options = true;
  // Starts at 1, past the program's name; a word beginning with '-' is skipped unless it comes
  // after "--".
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& word = arguments[i];
    if (options && word == QLatin1String("--")) {
      options = false;
    } else if (!options || !word.startsWith(QLatin1Char('-'))) {
      const QFileInfo file(word);
      // An existing "notes.txt" becomes its cleaned absolute path; a word naming a folder, or
      // nothing, goes to folders.
      if (file.isFile()) {
        start.files << QDir::cleanPath(file.absoluteFilePath());
      } else {
        folders << word;
      }
    }
  }
  if (folders.size() > 1) {
    err << "tavix: one work folder only: '" << folders[1].toStdString() << "' is one too many\n"
        << "Try 'tavix --help' for more information.\n";
    start.status = 2;
    return start;
  }

  WorkFolderRequest request;
  if (!folders.isEmpty()) request.given = localname(folders.front());
  request.current = currentdirectory();
  if (settings != nullptr) request.remembered = localname(settings->value(kWorkFolderKey).toString());
  request.user = userworkfolder();
  request.starters =
      localname(QDir::cleanPath(QDir(programdir).filePath(QStringLiteral(TAVIX_DATA_RELDIR)))) + "/";

  start.starters = request.starters;
  const WorkFolder chosen = findworkfolder(request);
  // A remembered folder that findworkfolder says to forget is removed from the settings, so later
  // starts do not try it.
  if (chosen.forgetremembered && settings != nullptr) settings->remove(kWorkFolderKey);
  start.notice = displaytext(chosen.problem);
  if (chosen.folder.empty()) {
    err << "tavix: cannot use the work folder " << chosen.problem << "\n";
    start.status = 2;
    return start;
  }
  // Only a given folder that cannot be entered is fatal. For any other source the program stays in
  // the current directory and the notice gains a line saying so.
  if (const std::string reason = changedirectory(chosen.folder); !reason.empty()) {
    if (chosen.source == WorkFolderSource::kGiven) {
      err << "tavix: cannot use the work folder " << request.given << ": " << reason << "\n";
      start.status = 2;
      return start;
    }
    if (!start.notice.isEmpty()) start.notice += QLatin1Char('\n');
    start.notice += QCoreApplication::translate("tavix", "Cannot work in the folder %1: %2; Tavix "
                                                         "works in %3.")
                        .arg(displayfolder(chosen.folder), displaytext(reason),
                             displayfolder(request.current));
  }
  return start;
}

}  // namespace tavix
