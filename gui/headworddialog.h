// The Make Headword List dialog: "Copy <source> headwords to file <target>".
// OK runs makeheadwordlist (src/tools/headwordlist.h) and closes the dialog;
// a file error is shown and the dialog stays open.
#ifndef TAVIX_GUI_HEADWORDDIALOG_H_
#define TAVIX_GUI_HEADWORDDIALOG_H_

#include <QDialog>

#include "run/runstate.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TMakeHeadWord final : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog in its start state; rs outlives it. Every control
  // carries its control name as its objectName.
  TMakeHeadWord(tavix::RunState& rs, QWidget* parent = nullptr);

 private slots:
  void CopyOKClick();
  void CopyCancelClick();

 private:
  void createcontrols();
  void placecontrols();

  tavix::RunState& rs_;

  QLabel* Title;
  QLabel* text0;
  QLineEdit* FileCopyFrom;
  QLabel* text1;
  QLabel* text2;
  QLineEdit* FileCopyTo;
  QPushButton* CopyOK;
  QPushButton* CopyCancel;
};

#endif  // TAVIX_GUI_HEADWORDDIALOG_H_
