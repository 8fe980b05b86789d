// The help viewer: shows a topic of the program's HTML help file (the user
// guide) beside a table of its contents, with a search bar (Ctrl+F), in a
// window sized to the text and the screen.
#ifndef TAVIX_GUI_HELPWINDOW_H_
#define TAVIX_GUI_HELPWINDOW_H_

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class THelpWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Where the help file of the bare name helpfile is found: in the current
  // directory (the window's work folder), else beside the executable (the build tree), else in the
  // installed data folder share/tavix beside the executable's bin folder
  // (however the install prefix was moved). For the program's own help,
  // tavix.hlp, at last the user guide share/tavix/help/user-guide.html beside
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
  // The headings of the contents, indented by level ("  " per level below
  // the first), in the order of the text.
  [[nodiscard]] QStringList contents() const;

  // Shows the search bar with the text selected, ready to type.
  void showfind();
  // Finds text from the cursor on (backward: towards the start), going round
  // to the other end once; selects it and shows it. Returns whether it was
  // found; the search box then shows so.
  bool find(const QString& text, bool backward = false);

 private:
  [[nodiscard]] bool hasanchor(const QString& name) const;
  // Fills the table of contents from the headings of the shown document.
  void makecontents();
  // Sizes the window to the text: wide enough for its widest line (as far
  // as the screen allows) and most of the screen's height.
  void fittext();
  // Shows the heading of a contents entry at the top.
  void showentry(QTreeWidgetItem* item);

  QLabel* notice_;
  QTextBrowser* browser_;
  QTreeWidget* contents_;
  QWidget* findbar_;
  QLineEdit* findtext_;
};

#endif  // TAVIX_GUI_HELPWINDOW_H_
