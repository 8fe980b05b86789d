/*
 * TMakeHeadWord builds its labels, two edits and two buttons, lays them out as one sentence, and
 * on OK builds a HeadwordSettings from the edits and the shared RunState before calling
 * makeheadwordlist. The edits start from a default-built HeadwordSettings, so the dialog opens
 * with that struct's own from and to. The constructor runs createcontrols before placecontrols and
 * the connects, because both use the pointers it sets. A failure of the tool leaves the dialog
 * open with the error shown; success accepts it.
 */
#include "headworddialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "displaytext.h"
#include "movecopydialog.h"
#include "tools/headwordlist.h"

TMakeHeadWord::TMakeHeadWord(tavix::RunState& rs, QWidget* parent) : QDialog(parent), rs_(rs) {
  setObjectName("MakeHeadWord");
  createcontrols();
  placecontrols();
  connect(CopyOK, &QPushButton::clicked, this, &TMakeHeadWord::CopyOKClick);
  connect(CopyCancel, &QPushButton::clicked, this, &TMakeHeadWord::CopyCancelClick);
  setWindowTitle("Make Headword List");
  setModal(true);
}

void TMakeHeadWord::createcontrols() {
  const tavix::HeadwordSettings start;  // the controls' start state
  auto named = [](QWidget* w, const char* name) { w->setObjectName(name); };
  named(Title = new QLabel(tr("Make A Headword list"), this), "Title");
  QFont titlefont = font();  // the desktop's font, at the form's 19 pixels
  titlefont.setPixelSize(19);
  Title->setFont(titlefont);
  named(text0 = new QLabel(tr("Copy"), this), "text0");
  named(FileCopyFrom = new QLineEdit(tavix::displaytext(start.from), this), "FileCopyFrom");
  named(text1 = new QLabel(tr("headwords "), this), "text1");
  named(text2 = new QLabel(tr("to file"), this), "text2");
  named(FileCopyTo = new QLineEdit(tavix::displaytext(start.to), this), "FileCopyTo");
  named(CopyOK = new QPushButton(tr("OK"), this), "CopyOK");
  named(CopyCancel = new QPushButton(tr("Cancel"), this), "CopyCancel");
}

void TMakeHeadWord::placecontrols() {
  // The sentence "Copy <source> headwords to file <target>", the buttons at
  // the foot; layouts keep it whole in any font.
  fitedit(FileCopyFrom, 8);
  fitedit(FileCopyTo, 8);
  auto* sentence = new QHBoxLayout;
  sentence->addWidget(text0);
  sentence->addWidget(FileCopyFrom, 1);
  sentence->addWidget(text1);
  sentence->addWidget(text2);
  sentence->addWidget(FileCopyTo, 1);
  laytooldialog(this, Title, sentence, CopyOK, CopyCancel);
}

void TMakeHeadWord::CopyOKClick() {
  tavix::HeadwordSettings settings;
  // The encoding and stop list are read from the run state when OK is pressed. The stop list is
  // passed only when one is loaded; otherwise the setting keeps its default.
  settings.encoding = rs_.screen().textencoding();
  settings.from = tavix::localname(FileCopyFrom->text());
  settings.to = tavix::localname(FileCopyTo->text());
  if (rs_.stoplist.loaded) settings.stoplist = rs_.stoplist.name;
  // Any std::exception from the tool is shown and returns before accept, so the entries stay for
  // another try.
  try {
    tavix::makeheadwordlist(rs_.log, rs_.settings.progdir, settings);
  } catch (const std::exception& error) {
    showtoolerror(this, error);
    return;
  }
  accept();
}

void TMakeHeadWord::CopyCancelClick() { reject(); }
