// The main window: the file list, the progress log, the option boxes, the
// Process Files button and the menu. The window is thin: it owns the run
// state, stands in for tavix::Screen (the core reads the file list and the
// boxes and writes the log through it) and hands every command to the core.
// Every control carries its control name as its objectName.
//
// A run works on a thread of its own (RunThread) while the window stays
// alive: the option boxes, the commands that touch the run state and Process
// Files are disabled, a progress bar and Cancel stand in the status bar. The
// Screen methods then serve the run from a copy of the file list and the
// boxes taken at the click, queue what they show, and ask their questions
// on the window's thread while the run waits.
#ifndef TAVIX_GUI_MAINSCREEN_H_
#define TAVIX_GUI_MAINSCREEN_H_

#include <QSize>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/screen.h"
#include "figures/figures.h"
#include "messagebar.h"
#include "run/runstate.h"
#include "windowcontrols.h"

class QAction;
class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSettings;
class QTabWidget;
class QToolButton;
class RunThread;
class THelpWindow;
class TResultsView;

class Tmain_screen : public QMainWindow, public tavix::Screen {
  Q_OBJECT

 public:
  // Builds the window in its start state and starts the program: progdir is
  // the current directory (the work folder), numlists 3. settings, when not
  // null, keep the window's size, the folders the file dialogs were last
  // used in and the work folder chosen with File > Work Folder from one
  // session to the next; the option boxes always start as they are.
  // Throws what programstart throws.
  explicit Tmain_screen(QSettings* settings = nullptr, QWidget* parent = nullptr);
  ~Tmain_screen() override;

  tavix::RunState& runstate() { return rs_; }
  // The installed folder of the starter lists (ending with "/"): offered to
  // a work folder chosen with File > Work Folder that holds no base lists.
  // Empty (the start): nothing is offered.
  void setstarterfolder(const std::string& folder) { starterfolder_ = folder; }
  // Appends names, each a line, to the Files to process (the files the
  // window was started with).
  void addfiles(const QStringList& names);

  // --- tavix::Screen ---
  int filelinecount() const override;
  std::string fileline(int i) const override;
  void deletefileline(int i) override;
  bool checked(tavix::Box box) const override;
  tavix::TextEncoding textencoding() const override;
  bool utf8results() const override;
  void setresultslabel(const std::string& text) override;
  int progresslinecount() const override;
  std::string progressline(int i) const override;
  void replaceprogressline(int i, const std::string& text) override;
  int appendprogressline(const std::string& text) override;
  bool message(const std::string& text) override;
  bool confirm(const std::string& text) override;

 public slots:
  // The commands: buttons, menu items and the handlers of the boxes.
  // Returns once the run has ended; the window works meanwhile.
  void Process_filesClick();
  // Asks the run to stop at its next check point.
  void CancelClick();
  void Open1Click();
  // Saves the clipboard's text as a UTF-8 file in the work folder and adds
  // it to the file list.
  void PasteText1Click();
  void Save1Click();
  void WorkFolder1Click();
  void ClearLog1Click();
  void RestoreLists1Click();
  // Writes the tables of the last run (as the Results view holds it) to a
  // file chosen in a save dialog; enabled once a run has left results.
  void Export1Click();
  void MakeNewBaseList1Click();
  void MakeHeadWordList1Click();
  void Exit1Click();
  void Help1Click();
  void BaseWrdNumChange();
  void sortbyalphaClick();
  void sortbyfreqClick();
  void sortbyrangeClick();
  void Udate_BasewordsClick();
  void Ignore_AngleClick();
  void UseStopListClick();
  // Chooses the list of known words in a file dialog.
  void Known_words_browseClick();

 protected:
  // The file dialogs of the window.
  enum class FileDialog { kOpen, kSave, kStop, kExport, kKnown };

  // Shows a file dialog, started in folder; returns the chosen names
  // (several only for kOpen), empty when it was cancelled. kExport asks
  // where to save, with a filter for each export format.
  virtual QStringList choosefiles(FileDialog which, const QString& folder);
  // Shows a folder dialog started in folder; returns the folder chosen,
  // empty when it was cancelled.
  virtual QString choosefolder(const QString& folder);
  // A message box: with OK alone (warning icon; the boxes of the core that
  // have one button report a problem), or a question with OK and Cancel
  // (question icon) when withcancel. Returns true when OK was pressed;
  // Cancel and closing the box give false. okcaption and cancelcaption,
  // when given, name the two buttons by what they do.
  virtual bool askuser(const QString& text, bool withcancel, const QString& okcaption = QString(),
                       const QString& cancelcaption = QString());
  // The window's error handler: shows text in a box with the warning icon;
  // the program goes on.
  virtual void showerror(const QString& text);
  // The node store's fatal error: the program ends with exit status 3.
  virtual void fatalstop(const QString& text);

  // Called on the run's thread at each step the run reports; shows it in the
  // progress bar.
  virtual void reportprogress(const tavix::RunProgress& progress);

  // During a run, asks whether to cancel it; the window closes once the run
  // has ended.
  void closeEvent(QCloseEvent* event) override;
  // Puts the encodings beside or under the rest of the command row.
  void resizeEvent(QResizeEvent* event) override;
  // Keeps the window with its frame on the screen once it is shown.
  void showEvent(QShowEvent* event) override;

 private:
  void createcontrols();
  void createmenu();
  void placecontrols();
  void connectcontrols();
  void centre();
  // Gives the window the size wanted as far as the screen's free area holds
  // it with the window's frame, and moves it so that the frame lies inside.
  void fitonscreen(const QSize& wanted);

  // The file dialog which, started in the folder it was last used in (else
  // in progdir); the folder of what is chosen is remembered.
  QStringList askfiles(FileDialog which);
  // Makes folder the work folder: the current directory and progdir. The
  // dialogs start there again. Shows an error and changes nothing when the
  // folder cannot be entered. A folder without base lists is offered the
  // starter lists.
  void changeworkfolder(const QString& folder);
  // Asks whether to copy the starter lists into the work folder when it holds
  // no base list 1 and the starter folder has the lists; copies those it lacks.
  void offerstarterlists();
  // Folds the option area away under its header (or opens it again).
  void foldoptions(bool folded);
  // Shows progdir in the status bar.
  void showworkfolder();
  // Shows what a command did, or why it failed, in the message bar above
  // the pages; folder, when not empty, is offered by its "Open folder".
  void telluser(TMessageBar::Kind kind, const QString& text, const QString& folder = QString());
  // Adds the files of a drop or a paste on the file list; says in the
  // message bar what was added and what was refused.
  void takefiles(const tavixgui::DroppedFiles& dropped);
  // After a list tool's dialog: says in the status bar what the tool wrote
  // (its last log line since line before), or in a box why it wrote nothing.
  void reporttool(const QString& tool, int before);
  // After a run: one box for the lists it could not read, and the first
  // ERROR line of the run brought into view.
  void reportrunproblems(int firstline);

  // Whether the caller is the thread of a run.
  [[nodiscard]] bool onrunthread() const;
  // Makes a change of the widgets: at once on the window's thread, queued
  // from the run's.
  void towindow(std::function<void()> change);
  // Runs question on the window's thread, from the run's thread too, and
  // returns its answer.
  bool askonwindow(const std::function<bool()>& question);
  // Disables what a run must not meet changed (or enables it again) and
  // shows or hides the progress bar and Cancel.
  void setrunning(bool running);
  // During an export: what would change the reports it writes (a run,
  // another export, a new work folder) waits; the status bar says so with
  // a busy bar.
  void setexporting(bool exporting);
  // The progress bar and its label as progress says.
  void showrunprogress(const tavix::RunProgress& progress);
  // The bar moved on within the file being read, to step of kBarSteps.
  void showfileprogress(int step);
  static constexpr int kBarSteps = 100;
  // The window's least height: it fits 800x600 with a panel and a title bar.
  static constexpr int kLeastHeight = 480;
  // Below this height results fold the option area away.
  static constexpr int kFoldHeight = 640;

  // Runs a command of the core; a file error (or any other error of the
  // command) goes to the error handler, the fatal node error to fatalstop.
  void runcommand(const std::function<void()>& command);
  void handleerror(const std::exception& error);

  // A click on the window's background: the sort box that is on greys the
  // other two; with none on, all three are enabled.
  void sortboxesagree();
  // Sets box to on; when that changes its state, its handler runs as a
  // click would run it.
  void setbox(QCheckBox* box, bool on);
  // The rule of the three sort boxes, for a click on box.
  void sortboxclick(QCheckBox* box, QCheckBox* other, QCheckBox* third);
  // After a run: hands its results to the Results view and brings the view
  // to the front when there are any (not after an error, whose log matters).
  void showresults(bool failed);
  // Appends a line to ListFiles.
  void appendfileline(const QString& name);
  // Deletes line i of ListFiles (lines counted as filelinecount does).
  void removefileline(int i);
  // Shows a line of the log: appended, or replacing line i.
  void addprogressline(const QString& shown);
  void setprogressline(int i, const QString& shown);

  tavix::RunState rs_;
  // The Progress lines as the core wrote them (the box shows them decoded).
  // Like the rest of rs_, the run's during a run.
  std::vector<std::string> progresslines_;
  // The number of lines the Progress box shows.
  int shownlines_ = 0;
  // The run under way; null when none is.
  std::unique_ptr<RunThread> run_;
  // What the run reads instead of the controls: the file list and the boxes
  // at the click.
  std::vector<std::string> runfiles_;
  std::array<bool, 16> runboxes_{};
  tavix::TextEncoding runencoding_ = tavix::TextEncoding::kAuto;
  bool runutf8results_ = false;
  // The figures asked for at the click: thresholds, and the file of known
  // words (read once the run has loaded its character classes).
  tavix::FigureOptions runfigures_;
  std::string runknown_;
  // The enabled state of each option box before the run.
  std::array<bool, 16> enabledbefore_{};
  // Closing was asked for during the run: the window closes when it ends.
  bool closeafterrun_ = false;
  // An export is under way (Export1Click).
  bool exporting_ = false;
  // Where the window keeps what it remembers; null for nowhere.
  QSettings* settings_;
  std::string starterfolder_;  // see setstarterfolder
  // The folders the file dialogs were last used in; empty for progdir.
  std::array<QString, 5> dialogfolders_;
  // The help file last asked for.
  QString helpfile_;
  QPointer<THelpWindow> helpwindow_;
  // The window keeps its size when results come: it has grown once to give
  // the first results room, or its size is the one of the last session.
  bool keepsize_ = false;

  // Controls, by their control names.
  QLabel* Label1;
  QPlainTextEdit* ListFiles;
  QLabel* Label6;
  QPlainTextEdit* Progress;
  QPushButton* Process_files;
  QLabel* Label2;
  QLabel* Label4;  // the results file: shown with its end when it is too long
  QLabel* Label5;
  QLineEdit* BaseWrdNum;
  QCheckBox* Basewrd1_on;
  QCheckBox* Basewrd2_on;
  QCheckBox* Basewrd3_on;
  QCheckBox* Forms;
  QCheckBox* Writenumbers;
  QCheckBox* others;
  QCheckBox* sortbyalpha;
  QCheckBox* sortbyfreq;
  QCheckBox* sortbyrange;
  QCheckBox* BatchFiles;
  QCheckBox* UseStopList;
  QCheckBox* Udate_Basewords;
  QCheckBox* Zero_base;
  QCheckBox* Mark_Texts;
  QCheckBox* Overwrite;
  QCheckBox* Ignore_Angle;
  QLabel* Text_encoding_label;
  QComboBox* Text_encoding;  // auto, Windows-1252, UTF-8, in TextEncoding's order
  QCheckBox* Utf8_results;
  // The figures of the Results view and the export: the words known
  // besides the lists, and the coverage thresholds.
  QLabel* Known_words_label;
  QLineEdit* Known_words;  // a file name; empty for none
  QPushButton* Known_words_browse;
  QLabel* Thresholds_label;
  QLineEdit* Thresholds;  // "95,98"
  QLabel* StatusBar1;
  QLabel* WorkFolderPanel;
  // The command row and the option boxes, which scroll in a small window
  // and fold away under their header.
  QToolButton* Options_header;
  QScrollArea* OptionScroll;
  QBoxLayout* CommandRow;         // CommandRun and CommandEncodings, side by side or not
  QHBoxLayout* CommandRun;        // Process Files, the results file, the number of lists
  QHBoxLayout* CommandEncodings;  // Text encoding and Write results as UTF-8
  QBoxLayout* OptionRow;          // the two groups of option boxes, side by side or not
  // The two pages above the options: the file list with the log, and the
  // Results view of the last run.
  QTabWidget* Pages;
  TMessageBar* MessageBar;  // above the pages
  TResultsView* ResultsView;
  // Shown during a run, in the status bar.
  QLabel* RunLabel;
  QProgressBar* RunBar;
  QPushButton* Cancel_run;
  // The option boxes by tavix::Box.
  std::array<QCheckBox*, 16> boxes_{};

  // Menu MainMenu1.
  QAction* Open1;
  QAction* Save1;
  QAction* WorkFolder1;
  QAction* ClearLog1;
  QAction* RestoreLists1;
  QAction* Export1;
  QAction* MakeNewBaseList1;
  QAction* MakeHeadWordList1;
  QAction* Exit1;
  QAction* Help1;
  QAction* PasteText1;
  QAction* ProcessFiles1;
  QAction* CancelRun1;
  QPushButton* Paste_text;  // Paste Text by the file list
};

#endif  // TAVIX_GUI_MAINSCREEN_H_
