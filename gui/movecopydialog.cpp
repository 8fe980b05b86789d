#include "movecopydialog.h"

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "displaytext.h"
#include "tools/movecopy.h"

int placetable(std::initializer_list<ControlPlace> places) {
  int right = 0;
  const QWidget* before = nullptr;  // the last shown control placed
  for (const ControlPlace& p : places) {
    QWidget* w = p.widget;
    const QSize hint = w->sizeHint();
    int width = std::max(p.width, hint.width());
    // An edit box is as wide as its start text needs; its size hint is only
    // a guess at the text to come.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && p.width > 0) {
      width = std::max(p.width, edit->fontMetrics().horizontalAdvance(edit->text()) + 14);
    }
    const int height = std::max(p.height, hint.height());
    // The controls of a row read as a sentence: a font wider than the one
    // the places were made for pushes a control right of the one before.
    int left = p.left;
    if (before != nullptr) {
      const QRect b = before->geometry();
      const bool samerow = std::abs((2 * p.top + height) - (b.top() + b.bottom())) <
                           std::min(height, b.height());
      if (samerow) left = std::max(left, b.right() + 5);
    }
    w->setGeometry(left, p.top, width, height);
    if (!w->isHidden()) before = w;
    right = std::max(right, left + width);
  }
  return right;
}

void showtoolerror(QWidget* dialog, const std::exception& error) {
  QMessageBox::warning(dialog, QObject::tr("Tavix"), tavix::displaytext(error.what()));
}

TFormCopyHeadwords::TFormCopyHeadwords(tavix::RunState& rs, QWidget* parent)
    : QDialog(parent), rs_(rs) {
  setObjectName("FormCopyHeadwords");
  createcontrols();
  placecontrols();
  connect(CopyOK, &QPushButton::clicked, this, &TFormCopyHeadwords::CopyOKClick);
  connect(CopyCancel, &QPushButton::clicked, this, &TFormCopyHeadwords::CopyCancelClick);
  setWindowTitle("FormCopyHeadwords");
  setModal(true);
}

void TFormCopyHeadwords::createcontrols() {
  const tavix::MoveCopySettings start;  // the controls' start state
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  Title = new QLabel(tr("Move/Copy basewords to other files"), this);
  QFont titlefont = font();  // the desktop's font, at the form's 19 pixels
  titlefont.setPixelSize(19);
  Title->setFont(titlefont);
  named(Title, "Title");
  named(text0 = new QLabel(this), "text0");
  named(FileCopyFrom = new QLineEdit(tavix::displaytext(start.from), this), "FileCopyFrom");
  named(text1 = new QLabel(tr("words"), this), "text1");
  // The frame is there but hidden and holds nothing: the three radio buttons
  // are siblings on the dialog, so exactly one of them is on.
  named(RadioGroup1 = new QGroupBox(this), "RadioGroup1");
  RadioGroup1->hide();
  named(greater_than = new QRadioButton(tr("greater than"), this), "greater_than");
  named(equal_to = new QRadioButton(tr("equal to"), this), "equal_to");
  named(less_than = new QRadioButton(tr("less than"), this), "less_than");
  greater_than->setChecked(start.compare == tavix::Compare::greater_than);
  equal_to->setChecked(start.compare == tavix::Compare::equal_to);
  less_than->setChecked(start.compare == tavix::Compare::less_than);
  named(FilterNum = new QLineEdit(tavix::displaytext(start.limit), this), "FilterNum");
  named(text2 = new QLabel(tr("to file"), this), "text2");
  named(FileCopyTo = new QLineEdit(tavix::displaytext(start.to), this), "FileCopyTo");
  named(Copy_Words = new QCheckBox(tr("Copy Words"), this), "Copy_Words");
  named(headwrds_only = new QCheckBox(tr("Headwords Only"), this), "headwrds_only");
  named(usefamilytotal = new QCheckBox(tr("Use Family Totals"), this), "usefamilytotal");
  named(appendtofile = new QCheckBox(tr("Append to file"), this), "appendtofile");
  Copy_Words->setChecked(start.Copy_Words);
  headwrds_only->setChecked(start.headwrds_only);
  usefamilytotal->setChecked(start.usefamilytotal);
  appendtofile->setChecked(start.appendtofile);
  named(CopyOK = new QPushButton(this), "CopyOK");
  named(CopyCancel = new QPushButton(tr("Cancel"), this), "CopyCancel");
  // The sentence and the button name what OK will do.
  nameaction();
  connect(Copy_Words, &QCheckBox::toggled, this, &TFormCopyHeadwords::nameaction);
  connect(headwrds_only, &QCheckBox::toggled, this, &TFormCopyHeadwords::nameaction);
}

void TFormCopyHeadwords::nameaction() {
  const bool move = !Copy_Words->isChecked() && !headwrds_only->isChecked();
  text0->setText(move ? tr("Move") : tr("Copy"));
  CopyOK->setText(move ? tr("&Move") : tr("&Copy"));
}

void TFormCopyHeadwords::placecontrols() {
  const int right = placetable({
      {Title, 16, 8, 0, 0},
      {text0, 32, 66, 0, 0},
      {FileCopyFrom, 64, 62, 65, 21},
      {text1, 136, 66, 0, 0},
      {greater_than, 184, 48, 113, 17},
      {equal_to, 184, 64, 113, 17},
      {less_than, 184, 80, 113, 17},
      {RadioGroup1, 176, 40, 137, 65},
      {FilterNum, 320, 62, 25, 21},
      {text2, 352, 66, 0, 0},
      {FileCopyTo, 392, 62, 65, 21},
      {Copy_Words, 392, 104, 97, 17},
      {headwrds_only, 392, 120, 97, 17},
      {usefamilytotal, 392, 136, 97, 17},
      {appendtofile, 392, 152, 97, 17},
      {CopyOK, 16, 168, 75, 25},
      {CopyCancel, 104, 168, 75, 25},
  });
  setFixedSize(std::max(520, right + 8), 208);
}

void TFormCopyHeadwords::CopyOKClick() {
  tavix::MoveCopySettings settings;
  settings.encoding = rs_.screen().textencoding();
  settings.from = tavix::localname(FileCopyFrom->text());
  settings.to = tavix::localname(FileCopyTo->text());
  if (rs_.stoplist.loaded) settings.stoplist = rs_.stoplist.name;
  settings.compare = greater_than->isChecked() ? tavix::Compare::greater_than
                     : less_than->isChecked()  ? tavix::Compare::less_than
                                               : tavix::Compare::equal_to;
  settings.limit = tavix::localname(FilterNum->text());
  settings.Copy_Words = Copy_Words->isChecked();
  settings.headwrds_only = headwrds_only->isChecked();
  settings.usefamilytotal = usefamilytotal->isChecked();
  settings.appendtofile = appendtofile->isChecked();
  try {
    if (tavix::movesfamilies(settings)) {
      const tavix::MoveCopyPlan plan = tavix::planmovecopy(rs_.settings.progdir, settings);
      if (plan.canrun && plan.selected > 0 && !confirmmove(plan)) return;
    }
    tavix::movecopybasewords(rs_.log, rs_.chartable, rs_.settings.progdir, settings);
  } catch (const std::exception& error) {
    showtoolerror(this, error);
    return;
  }
  accept();
}

void TFormCopyHeadwords::CopyCancelClick() { reject(); }

bool TFormCopyHeadwords::confirmmove(const tavix::MoveCopyPlan& plan) {
  QMessageBox box(QMessageBox::Question, tr("Move Basewords"),
                  tr("Move %n of the %1 families of %2 to %3?", nullptr, plan.selected)
                      .arg(plan.families)
                      .arg(tavix::displaytext(plan.sourcename), tavix::displaytext(plan.targetname)),
                  QMessageBox::NoButton, this);
  box.setInformativeText(tr("They are taken out of %1. Its present version is kept as a backup "
                            "(File > Restore Lists).")
                             .arg(tavix::displaytext(plan.sourcename)));
  QPushButton* move = box.addButton(tr("&Move"), QMessageBox::AcceptRole);
  move->setObjectName(QStringLiteral("ConfirmMove"));
  // A move is not made by Enter alone.
  box.setDefaultButton(box.addButton(QMessageBox::Cancel));
  box.exec();
  return box.clickedButton() == move;
}
