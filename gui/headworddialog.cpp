#include "headworddialog.h"

#include <QLabel>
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
  const int right = placetable({
      {Title, 16, 8, 0, 0},
      {text0, 32, 66, 0, 0},
      {FileCopyFrom, 64, 62, 65, 21},
      {text1, 136, 66, 0, 0},
      {text2, 192, 66, 0, 0},
      {FileCopyTo, 224, 62, 65, 21},
      {CopyOK, 16, 120, 75, 25},
      {CopyCancel, 104, 120, 75, 25},
  });
  setFixedSize(std::max(304, right + 8), 170);
}

void TMakeHeadWord::CopyOKClick() {
  tavix::HeadwordSettings settings;
  settings.encoding = rs_.screen().textencoding();
  settings.from = tavix::localname(FileCopyFrom->text());
  settings.to = tavix::localname(FileCopyTo->text());
  if (rs_.stoplist.loaded) settings.stoplist = rs_.stoplist.name;
  try {
    tavix::makeheadwordlist(rs_.log, rs_.settings.progdir, settings);
  } catch (const std::exception& error) {
    showtoolerror(this, error);
    return;
  }
  accept();
}

void TMakeHeadWord::CopyCancelClick() { reject(); }
