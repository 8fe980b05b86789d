/*
 * A modal dialog lays out a move or copy of basewords as one sentence of controls: source file, a
 * comparison, a number and a target file, with four options beneath. The constructor builds the
 * controls from a default MoveCopySettings, lays them out, then connects OK and Cancel. OK reads
 * every control back into a fresh MoveCopySettings, asks before a move of families, runs the tool
 * with the run state's log, character table and work folder, and closes only when the tool returns
 * without throwing.
 */
#include "movecopydialog.h"

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "displaytext.h"
#include "tools/movecopy.h"

// The width fits the longer of the text and chars zeros, plus two spaces and 8 pixels: with a
// 7-pixel zero, a 3-pixel space and a shorter text, 8 chars give 56 + 6 + 8 = 70 pixels.
void fitedit(QLineEdit* edit, int chars) {
  const QFontMetrics metrics = edit->fontMetrics();
  const int text = std::max(metrics.horizontalAdvance(edit->text()),
                            metrics.horizontalAdvance(QLatin1Char('0')) * chars);
  edit->setMinimumWidth(text + 2 * metrics.horizontalAdvance(QLatin1Char(' ')) + 8);
}

// The exception's message, converted for display, shown in a warning box over the dialog.
void showtoolerror(QWidget* dialog, const std::exception& error) {
  QMessageBox::warning(dialog, QObject::tr("Tavix"), tavix::displaytext(error.what()));
}

TFormCopyHeadwords::TFormCopyHeadwords(tavix::RunState& rs, QWidget* parent)
    : QDialog(parent), rs_(rs) {
  setObjectName("FormCopyHeadwords");
  // createcontrols must come first: placecontrols and the connects below use the widget pointers
  // it sets.
  createcontrols();
  placecontrols();
  connect(CopyOK, &QPushButton::clicked, this, &TFormCopyHeadwords::CopyOKClick);
  connect(CopyCancel, &QPushButton::clicked, this, &TFormCopyHeadwords::CopyCancelClick);
  setWindowTitle(tr("Move/Copy Basewords"));
  setModal(true);
}

void TFormCopyHeadwords::createcontrols() {
  // A default-built settings value gives every control its first value, so the dialog opens with
  // the tool's defaults.
  const tavix::MoveCopySettings start;  // the controls' start state
  // Sets the object name and hands the widget back, so each widget is named where it is made.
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
  // At most one button matches start.compare; CopyOKClick reads equal_to whenever neither
  // greater_than nor less_than is on.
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
  // Only with both Copy Words and Headwords Only unticked is the action a move; ticking either
  // makes it a copy.
  const bool move = !Copy_Words->isChecked() && !headwrds_only->isChecked();
  text0->setText(move ? tr("Move") : tr("Copy"));
  CopyOK->setText(move ? tr("&Move") : tr("&Copy"));
}

void TFormCopyHeadwords::placecontrols() {
  // The sentence "Move <source> words <comparison> <number> to file
  // <target>" in one row, the comparison's three choices stacked in it; the
  // options under the target; the buttons at the foot. Layouts keep it
  // whole in any font.
  fitedit(FileCopyFrom, 8);
  fitedit(FilterNum, 3);
  fitedit(FileCopyTo, 8);
  auto* compare = new QVBoxLayout;
  compare->setSpacing(0);
  compare->addWidget(greater_than);
  compare->addWidget(equal_to);
  compare->addWidget(less_than);
  auto* sentence = new QGridLayout;
  sentence->addWidget(text0, 0, 0);
  sentence->addWidget(FileCopyFrom, 0, 1);
  sentence->addWidget(text1, 0, 2);
  sentence->addLayout(compare, 0, 3);
  sentence->addWidget(FilterNum, 0, 4);
  sentence->addWidget(text2, 0, 5);
  sentence->addWidget(FileCopyTo, 0, 6);
  // The two file name columns take any extra width; the comparison and the number keep their
  // fitted sizes.
  sentence->setColumnStretch(1, 1);
  sentence->setColumnStretch(6, 1);
  auto* options = new QVBoxLayout;
  options->setSpacing(0);
  for (QWidget* w : {static_cast<QWidget*>(Copy_Words), static_cast<QWidget*>(headwrds_only),
                     static_cast<QWidget*>(usefamilytotal), static_cast<QWidget*>(appendtofile)}) {
    options->addWidget(w);
  }
  sentence->addLayout(options, 1, 6, Qt::AlignLeft | Qt::AlignTop);
  laytooldialog(this, Title, sentence, CopyOK, CopyCancel);
}

void TFormCopyHeadwords::CopyOKClick() {
  tavix::MoveCopySettings settings;
  settings.encoding = rs_.screen().textencoding();
  settings.from = tavix::localname(FileCopyFrom->text());
  settings.to = tavix::localname(FileCopyTo->text());
  // The stop list goes by name only while one is loaded; otherwise the setting keeps its default.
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
    // Only a move of families is confirmed, and only when the plan can run and selects at least
    // one family; a declined confirmation returns with nothing done and the dialog open. In every
    // other case the tool runs at once.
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
  // %n takes its plural from plan.selected; %1, %2 and %3 take the family count and the two file
  // names.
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
  // Anything but a click on Move, Escape included, returns false.
  return box.clickedButton() == move;
}

void laytooldialog(QDialog* dialog, QWidget* title, QLayout* sentence, QPushButton* ok,
                   QPushButton* cancel) {
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  // The dialog's own layout: title, a gap, the sentence, a stretch, then the buttons, which their
  // trailing stretch keeps at the left.
  auto* column = new QVBoxLayout(dialog);
  column->addWidget(title);
  column->addSpacing(8);
  column->addLayout(sentence);
  column->addStretch(1);
  column->addLayout(buttons);
  // SetMinimumSize keeps the dialog from shrinking below what its controls need.
  column->setSizeConstraint(QLayout::SetMinimumSize);
}
