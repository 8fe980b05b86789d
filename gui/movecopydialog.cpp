#include "movecopydialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "tools/movecopy.h"

namespace {

std::string localtext(const QLineEdit* edit) { return edit->text().toLocal8Bit().toStdString(); }

}  // namespace

int placetable(std::initializer_list<ControlPlace> places) {
  int right = 0;
  for (const ControlPlace& p : places) {
    const QSize hint = p.widget->sizeHint();
    // An edit box keeps its width; its hint is a guess at the text to come.
    const bool editbox = qobject_cast<QLineEdit*>(p.widget) != nullptr;
    const int width = editbox && p.width > 0 ? p.width : std::max(p.width, hint.width());
    p.widget->setGeometry(p.left, p.top, width, std::max(p.height, hint.height()));
    right = std::max(right, p.left + width);
  }
  return right;
}

void showtoolerror(QWidget* dialog, const std::exception& error) {
  QMessageBox::critical(dialog, QObject::tr("Tavix"), QString::fromLocal8Bit(error.what()));
}

TFormCopyHeadwords::TFormCopyHeadwords(tavix::RunState& rs, QWidget* parent)
    : QDialog(parent), rs_(rs) {
  setObjectName("FormCopyHeadwords");
  setFont(QFont("MS Sans Serif", 8));
  createcontrols();
  placecontrols();
  connect(CopyOK, &QPushButton::clicked, this, &TFormCopyHeadwords::CopyOKClick);
  connect(CopyCancel, &QPushButton::clicked, this, &TFormCopyHeadwords::CopyCancelClick);
  setWindowTitle("FormCopyHeadwords");
  setModal(true);
}

void TFormCopyHeadwords::createcontrols() {
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  Title = new QLabel(tr("Move/Copy basewords to other files"), this);
  QFont titlefont = font();
  titlefont.setPixelSize(19);
  Title->setFont(titlefont);
  named(Title, "Title");
  named(text0 = new QLabel(tr("Copy"), this), "text0");
  named(FileCopyFrom = new QLineEdit("basewrd1", this), "FileCopyFrom");
  named(text1 = new QLabel(tr("words"), this), "text1");
  // The frame is there but hidden and holds nothing: the three radio buttons
  // are siblings on the dialog, so exactly one of them is on.
  named(RadioGroup1 = new QGroupBox(this), "RadioGroup1");
  RadioGroup1->hide();
  named(greater_than = new QRadioButton(tr("greater than"), this), "greater_than");
  named(equal_to = new QRadioButton(tr("equal to"), this), "equal_to");
  named(less_than = new QRadioButton(tr("less than"), this), "less_than");
  equal_to->setChecked(true);
  named(FilterNum = new QLineEdit("0", this), "FilterNum");
  named(text2 = new QLabel(tr("to file"), this), "text2");
  named(FileCopyTo = new QLineEdit("basewrd4", this), "FileCopyTo");
  named(Copy_Words = new QCheckBox(tr("Copy Words"), this), "Copy_Words");
  named(headwrds_only = new QCheckBox(tr("Headwords Only"), this), "headwrds_only");
  named(usefamilytotal = new QCheckBox(tr("Use Family Totals"), this), "usefamilytotal");
  named(appendtofile = new QCheckBox(tr("Append to file"), this), "appendtofile");
  appendtofile->setChecked(true);
  named(CopyOK = new QPushButton(tr("OK"), this), "CopyOK");
  named(CopyCancel = new QPushButton(tr("Cancel"), this), "CopyCancel");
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
  settings.from = localtext(FileCopyFrom);
  settings.to = localtext(FileCopyTo);
  settings.compare = greater_than->isChecked() ? tavix::Compare::greater_than
                     : less_than->isChecked()  ? tavix::Compare::less_than
                                               : tavix::Compare::equal_to;
  settings.limit = localtext(FilterNum);
  settings.Copy_Words = Copy_Words->isChecked();
  settings.headwrds_only = headwrds_only->isChecked();
  settings.usefamilytotal = usefamilytotal->isChecked();
  settings.appendtofile = appendtofile->isChecked();
  try {
    tavix::movecopybasewords(rs_, settings);
  } catch (const std::exception& error) {
    showtoolerror(this, error);
    return;
  }
  accept();
}

void TFormCopyHeadwords::CopyCancelClick() { reject(); }
