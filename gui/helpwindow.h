// The help viewer: shows a topic of the program's HTML help file.
#ifndef TAVIX_GUI_HELPWINDOW_H_
#define TAVIX_GUI_HELPWINDOW_H_

#include <QDialog>
#include <QString>

class QLabel;
class QTextBrowser;

class THelpWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Where the help file of the bare name helpfile is found: in the current
  // directory (the window's work folder), else beside the executable (the build tree), else in the
  // installed data folder share/tavix beside the executable's bin folder
  // (however the install prefix was moved). For the program's own help,
  // tavix.hlp, at last the user guide share/doc/tavix/user-guide.html beside
  // the bin folder. Empty when it is in none.
  [[nodiscard]] static QString findhelpfile(const QString& helpfile);
  // The same search with programdir standing for the executable's folder.
  [[nodiscard]] static QString findhelpfile(const QString& helpfile, const QString& programdir);

  // Shows the topic whose anchor is topic in helpfile. A missing file or
  // topic is reported in the window itself.
  void showtopic(const QString& helpfile, const QString& topic);

  // The file shown (empty when none), its text, and the notice above it
  // (empty when the topic was found).
  [[nodiscard]] QString shownfile() const;
  [[nodiscard]] QString shownplaintext() const;
  [[nodiscard]] QString notice() const;

 private:
  [[nodiscard]] bool hasanchor(const QString& name) const;

  QLabel* notice_;
  QTextBrowser* browser_;
};

#endif  // TAVIX_GUI_HELPWINDOW_H_
