// The option boxes: their rules, Number of Baseword Files and the stop list.
#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>
#include <cstdint>

#include "base/limits.h"
#include "base/textutil.h"
#include "displaytext.h"
#include "mainscreen.h"
#include "run/choices.h"
#include "scan/stoplist.h"

void Tmain_screen::BaseWrdNumChange() {
  const QString text = BaseWrdNum->text();
  if (text.isEmpty() || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('9')) return;
  int32_t value = 0;
  if (!tavix::parseint32(tavix::localname(text), value)) {
    showerror(tr("\"%1\" is not a valid integer value").arg(text));
    return;
  }
  // List codes stop at 64.
  if (value > tavix::kMaxLists) {
    showerror(tr("Number of Baseword Files must be 0 to %1").arg(tavix::kMaxLists));
    return;
  }
  rs_.settings.numlists = value;
}

void Tmain_screen::sortbyalphaClick() { sortboxclick(sortbyalpha, sortbyfreq, sortbyrange); }

void Tmain_screen::sortbyfreqClick() { sortboxclick(sortbyfreq, sortbyalpha, sortbyrange); }

void Tmain_screen::sortbyrangeClick() { sortboxclick(sortbyrange, sortbyalpha, sortbyfreq); }

void Tmain_screen::sortboxclick(QCheckBox* box, QCheckBox* other, QCheckBox* third) {
  // A sort box ticked unticks and greys out the other two; unticked, it
  // frees them.
  const bool on = box->isChecked();
  if (on) {
    setbox(other, false);
    setbox(third, false);
  }
  other->setEnabled(!on);
  third->setEnabled(!on);
}

void Tmain_screen::sortboxesagree() {
  QCheckBox* const sorts[] = {sortbyalpha, sortbyfreq, sortbyrange};
  QCheckBox* on = nullptr;
  for (QCheckBox* b : sorts) {
    if (b->isChecked()) on = b;
  }
  for (QCheckBox* b : sorts) b->setEnabled(on == nullptr || b == on);
}

void Tmain_screen::Udate_BasewordsClick() {
  if (Udate_Basewords->isChecked()) {
    Zero_base->setEnabled(true);
  } else {
    setbox(Zero_base, false);
    Zero_base->setEnabled(false);
  }
}

void Tmain_screen::Ignore_AngleClick() {
  // Nothing to do: a run takes the state of the box when it starts.
}

void Tmain_screen::UseStopListClick() {
  if (!UseStopList->isChecked()) {
    tavix::discardstoplist(rs_.stoplist);
    return;
  }
  const QStringList names = askfiles(FileDialog::kStop);
  if (names.isEmpty()) {
    setbox(UseStopList, false);
    return;
  }
  const std::string name = tavix::localname(names.front());
  bool keep = false;
  // A file that is missing or cannot be read leaves the box off: no run
  // starts with the box on and no stop list.
  runcommand([this, &name, &keep] { keep = tavix::choosestoplist(rs_, name); });
  if (!keep) setbox(UseStopList, false);
}

void Tmain_screen::setbox(QCheckBox* box, bool on) {
  if (box->isChecked() == on) return;
  box->setChecked(on);
  if (box == sortbyalpha || box == BatchFiles) {
    sortbyalphaClick();
  } else if (box == sortbyfreq) {
    sortbyfreqClick();
  } else if (box == sortbyrange) {
    sortbyrangeClick();
  } else if (box == UseStopList) {
    UseStopListClick();
  } else if (box == Udate_Basewords) {
    Udate_BasewordsClick();
  }
}

void Tmain_screen::Known_words_browseClick() {
  const QStringList names = askfiles(FileDialog::kKnown);
  if (!names.isEmpty()) Known_words->setText(names.front());
}
