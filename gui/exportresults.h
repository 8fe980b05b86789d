// File > Export...: the tables of the last run, as the Results view holds
// it, written for other programs (JSON, CSV or XLSX by the extension)
// without running again.
#ifndef TAVIX_GUI_EXPORTRESULTS_H_
#define TAVIX_GUI_EXPORTRESULTS_H_

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "figures/figures.h"
#include "run/runreport.h"

class QWidget;

namespace tavix {

// The save dialog of File > Export..., started in folder, with a filter for
// each format; returns the name chosen (with the extension of the filter
// chosen when it has none), empty when cancelled.
[[nodiscard]] QString chooseexportname(QWidget* parent, const QString& folder);

// The options of the run of report as the window names them, for the
// export's methods block.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> windowoptions(
    const RunReport& report, const FigureOptions& options);

// What the Beyond level page shows, which the export follows: the level
// (negative: the last list) and the order of the words of that level as the
// page sorts them (indices into the words in word order; empty: word order).
struct BeyondChoice {
  int level = -1;
  std::vector<int> order;
};

// Writes the tables of the run of reports (none: nothing to export, an
// ExportRefused) to name, the words beyond the level as beyond chooses;
// returns the files written. The texts are read for the contexts of the
// words beyond the level; nothing of the run is changed. Safe on a thread
// other than the window's (it touches no widget). Throws ExportRefused
// (nothing written: a name of the run's files or lists, an extension of no
// format), FileError.
std::vector<std::string> exportreports(const std::vector<RunReport>& reports,
                                       const FigureOptions& options, const BeyondChoice& beyond,
                                       const std::string& name);

// The status bar's word on an export that wrote written: "Exported to"
// the absolute name of the file, or of the folder with the files' names.
[[nodiscard]] QString exportedtext(const std::vector<std::string>& written);

}  // namespace tavix

#endif  // TAVIX_GUI_EXPORTRESULTS_H_
