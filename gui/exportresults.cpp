/*
 * Exports runs from the window. chooseexportname asks for a file name and format and adds the
 * extension of the chosen format when the name has none. exportreports builds the profile tables
 * with contexts turned on, puts the words beyond the level into the page's order, and passes the
 * tables with a methods record to exportrun. windowoptions gives that record the settings of the
 * first run as name-value pairs. exportedtext turns the names written into a one-line message.
 */
#include "exportresults.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "base/fileops.h"
#include "base/textcodec.h"
#include "displaytext.h"
#include "export/export.h"
#include "run/runtables.h"

namespace tavix {

namespace {

// Every string of this file is translated in the context "TExport".
QString tr(const char* text) { return QCoreApplication::translate("TExport", text); }

std::string yesno(bool on) { return on ? "on" : "off"; }

}  // namespace

QString chooseexportname(QWidget* parent, const QString& folder) {
  const QString json = tr("JSON document (*.json)");
  const QString csv = tr("CSV files, one per table (*.csv)");
  const QString xlsx = tr("Excel workbook (*.xlsx)");
  QFileDialog dialog(parent, tr("Export"), folder,
                     json + QStringLiteral(";;") + csv + QStringLiteral(";;") + xlsx);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The question about files replaced comes once the extension is added,
  // naming every file the export writes (see replacequestion).
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setSizeGripEnabled(true);
  // A cancelled dialog returns an empty QString.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  QString name = dialog.selectedFiles().front();
  // Only a name with no suffix gets one. With the CSV filter, "run" becomes "run.csv", while
  // "run.txt" is kept as typed. A filter that matches neither CSV nor Excel adds ".json".
  if (QFileInfo(name).suffix().isEmpty()) {
    const QString filter = dialog.selectedNameFilter();
    name += filter == csv ? QStringLiteral(".csv")
                          : (filter == xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".json"));
  }
  return name;
}

std::vector<std::pair<std::string, std::string>> windowoptions(const RunReport& report,
                                                               const FigureOptions& options) {
  const RunSettings& s = report.settings;
  std::string thresholds;
  // The thresholds are joined by commas through thresholdtext; with none the value is an empty
  // string.
  for (double t : options.thresholds) {
    if (!thresholds.empty()) thresholds += ",";
    thresholds += thresholdtext(t);
  }
  // The pairs come in a fixed order: the front end first, then each setting of the first run, each
  // switch written as on or off.
  return {
      {"front end", "window"},
      {"Number of Baseword Files", std::to_string(s.numlists)},
      {"Basewrd1 On", yesno(s.Basewrd1_on)},
      {"Basewrd2 On", yesno(s.Basewrd2_on)},
      {"Basewrd3 On", yesno(s.Basewrd3_on)},
      {"Forms", yesno(s.Forms)},
      {"Write Numbers", yesno(s.Writenumbers)},
      {"List Others", yesno(s.others)},
      {"Sort By Alpha", yesno(s.sortbyalpha)},
      {"Sort by Freq", yesno(s.sortbyfreq)},
      {"Sort by Range", yesno(s.sortbyrange)},
      {"BatchFiles", yesno(s.BatchFiles)},
      {"Use Stop List", yesno(s.UseStopList)},
      {"Update BaseWords", yesno(s.Udate_Basewords)},
      {"Zero BaseWords", yesno(s.Zero_base)},
      {"Mark Texts", yesno(s.Mark_Texts)},
      {"Overwrite Marked Texts", yesno(s.Overwrite)},
      {"Ignore '<>'", yesno(s.Ignore_Angle)},
      {"Text encoding", encodingname(s.textencoding)},
      {"Write results as UTF-8", yesno(s.utf8results)},
      {"coverage thresholds", thresholds},
  };
}

std::vector<std::string> exportreports(const std::vector<RunReport>& reports,
                                       const FigureOptions& options, const BeyondChoice& beyond,
                                       const std::string& name) {
  // With no run the export is refused before any table is built or file written.
  if (reports.empty()) throw ExportRefused("There is no run to export.");
  // The copy leaves the caller's options unchanged: an export always includes contexts and uses
  // the page's beyond level.
  FigureOptions withcontexts = options;
  withcontexts.contexts = true;
  withcontexts.beyondlevel = beyond.level;
  ProfileTables tables = maketables(reports, withcontexts);
  // The words beyond the level in the page's order, when it shows them.
  if (beyond.order.size() == tables.beyond.size() && !beyond.order.empty()) {
    std::vector<BeyondWord> sorted;
    sorted.reserve(tables.beyond.size());
    for (const int i : beyond.order) {
      if (i < 0 || static_cast<std::size_t>(i) >= tables.beyond.size()) {
        sorted.clear();
        break;
      }
      sorted.push_back(tables.beyond[static_cast<std::size_t>(i)]);
    }
    if (sorted.size() == tables.beyond.size()) tables.beyond = std::move(sorted);
  }
  const ExportMethods methods =
      runmethods(reports, TAVIX_VERSION, std::string(), windowoptions(reports.front(), options));
  return exportrun(reports, tables, methods, name, std::string());
}

QString exportedtext(const std::vector<std::string>& written) {
  // No file written gives an empty message.
  if (written.empty()) return {};
  // The first name is made absolute so that its folder can be shown.
  const QFileInfo first(displaytext(absolutename(written.front())));
  if (written.size() == 1) return tr("Exported to %1").arg(first.absoluteFilePath());
  QStringList names;
  // With several files only their names are listed, and the folder shown is the first file's, for
  // example "Exported to a.csv, b.csv in /dir".
  for (const std::string& name : written) names << QFileInfo(displaytext(name)).fileName();
  return tr("Exported to %1 in %2").arg(names.join(QStringLiteral(", ")), first.absolutePath());
}

}  // namespace tavix
