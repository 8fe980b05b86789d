// The Move/Copy Basewords dialog: the controls of the sentence "Move (or
// Copy) <source> words <comparison> <number> to file <target>" and the
// options of the move. OK (named Move or Copy) runs movecopybasewords (src/tools/movecopy.h) and closes the
// dialog; a file error is shown and the dialog stays open. Before a move of
// any family, OK asks, naming the number of families and both files; Cancel
// (also Enter and Escape) leaves the dialog open and every file as it is.
#ifndef TAVIX_GUI_MOVECOPYDIALOG_H_
#define TAVIX_GUI_MOVECOPYDIALOG_H_

#include <QDialog>
#include <exception>

#include "run/runstate.h"
#include "tools/movecopy.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormCopyHeadwords final : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog in its start state; rs outlives it. Every control
  // carries its control name as its objectName.
  TFormCopyHeadwords(tavix::RunState& rs, QWidget* parent = nullptr);

 private slots:
  void CopyOKClick();
  void CopyCancelClick();
  // "Move" or "Copy" in the sentence and on the OK button, as Copy Words and
  // Headwords Only say.
  void nameaction();

 private:
  void createcontrols();
  void placecontrols();
  // Asks whether to make the move plan describes; true for Move.
  bool confirmmove(const tavix::MoveCopyPlan& plan);

  tavix::RunState& rs_;

  QLabel* Title;
  QLabel* text0;
  QLineEdit* FileCopyFrom;
  QLabel* text1;
  QRadioButton* greater_than;
  QRadioButton* equal_to;
  QRadioButton* less_than;
  QGroupBox* RadioGroup1;
  QLineEdit* FilterNum;
  QLabel* text2;
  QLineEdit* FileCopyTo;
  QCheckBox* Copy_Words;
  QCheckBox* headwrds_only;
  QCheckBox* usefamilytotal;
  QCheckBox* appendtofile;
  QPushButton* CopyOK;
  QPushButton* CopyCancel;
};

// Makes an edit box of a tool dialog as wide as its start text needs, and
// at least chars characters; it still grows with the dialog.
void fitedit(QLineEdit* edit, int chars);

// Shows the error that ended a tool's OK click (a FileError names the file
// and the reason) in a message box over dialog; used by both tool dialogs,
// which stay open afterwards.
void showtoolerror(QWidget* dialog, const std::exception& error);

// Lays out a tool dialog: its title, the sentence of its controls, and OK
// and Cancel at the foot; the dialog is never smaller than that needs.
void laytooldialog(QDialog* dialog, QWidget* title, QLayout* sentence, QPushButton* ok,
                   QPushButton* cancel);

#endif  // TAVIX_GUI_MOVECOPYDIALOG_H_
