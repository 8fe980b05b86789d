// The Move/Copy Basewords and Make Headword List dialogs: their controls in
// the start state, OK and Cancel, a file error, and opening them from the
// main window's menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "headworddialog.h"
#include "movecopydialog.h"
#include "restoredialog.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"
#include "testwindow.h"

namespace tavix {
namespace {

// One control of a dialog in its start state. checked: -1 for a control
// without a checked state.
struct ControlRow {
  const char* name;
  const char* kind;
  const char* text;
  int checked;
};

// The control's kind, text and checked state as a row, for comparing.
std::string describe(const QWidget* dialog, const ControlRow& row) {
  // findChild searches all descendants, so controls inside the group box are found too. A missing
  // control gives the string "missing", so the EXPECT_EQ in expectcontrols fails with a readable
  // mismatch instead of a null dereference.
  const QWidget* w = dialog->findChild<QWidget*>(QLatin1String(row.name));
  if (w == nullptr) return "missing";
  // className is the most derived Qt class, so a row must say QRadioButton or QCheckBox rather
  // than QAbstractButton.
  std::string kind = w->metaObject()->className();
  QString text;
  int checked = -1;
  // A QGroupBox matches none of these three casts, so its title is not read and its text stays
  // empty, which is why RadioGroup1's row expects ''.
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    text = button->text();
    // Only checkable buttons get 1 or 0; a QPushButton that is not checkable stays -1, as do
    // labels and line edits.
    if (button->isCheckable()) checked = button->isChecked() ? 1 : 0;
  }
  // For example, a checked radio button gives "QRadioButton 'equal to' 1".
  return kind + " '" + text.toStdString() + "' " + std::to_string(checked);
}

// Builds the expected string in the same format as describe, with one non-fatal check per row, so
// every mismatched control is reported and each failure names its control.
void expectcontrols(const QWidget* dialog, std::initializer_list<ControlRow> rows) {
  for (const ControlRow& row : rows) {
    EXPECT_EQ(describe(dialog, row),
              std::string(row.kind) + " '" + row.text + "' " + std::to_string(row.checked))
        << row.name;
  }
}

// Calls act with the next modal widget once it is shown, from inside its
// event loop. act must close it.
void whenmodal(std::function<void(QWidget*)> act) {
  // whenmodal is called before the call that opens the modal and blocks in its exec, so polling
  // from a timer is what lets act run inside that modal's event loop.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    // Ticks before any modal widget appears do nothing, and the timer keeps polling every 10 ms.
    if (modal == nullptr) return;
    // Stopping before act runs means a second modal opened inside act, such as a confirmation,
    // cannot fire this handler again. The timer has no parent and deletes itself here.
    timer->stop();
    timer->deleteLater();
    // If act leaves the modal open, its exec never returns and the test blocks.
    act(modal);
  });
  timer->start();
}

// Finds a control by objectName and type, recording a non-fatal failure that names it and
// returning nullptr when none matches.
template <typename T>
T* control(const QWidget* dialog, const char* name) {
  T* c = dialog->findChild<T*>(QLatin1String(name));
  if (c == nullptr) ADD_FAILURE() << "no control " << name;
  return c;
}

void click(const QWidget* dialog, const char* name) {
  // mouseClick sends a real press and release, so the button emits clicked and any handler runs. A
  // click on a button that opens a modal returns only after that modal closes.
  QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// Each test gets its own temporary directory as the program directory, so the dialogs read and
// write their lists there.
class ToolDialogs : public ::testing::Test {
 protected:
  // rs is built from screen, which works because members are initialised in declaration order and
  // screen is declared before rs.
  ToolDialogs() : rs(screen) { rs.settings.progdir = dir.path(); }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(ToolDialogs, MoveCopyStartsWithItsControlsInTheirStartState) {
  // The dialog is never shown here; its controls can still be queried and clicked.
  TFormCopyHeadwords dialog(rs, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Move/Copy Basewords");
  expectcontrols(&dialog, {
                              {"Title", "QLabel", "Move/Copy basewords to other files", -1},
                              {"text0", "QLabel", "Move", -1},
                              {"FileCopyFrom", "QLineEdit", "basewrd1", -1},
                              {"text1", "QLabel", "words", -1},
                              {"greater_than", "QRadioButton", "greater than", 0},
                              {"equal_to", "QRadioButton", "equal to", 1},
                              {"less_than", "QRadioButton", "less than", 0},
                              {"RadioGroup1", "QGroupBox", "", -1},
                              {"FilterNum", "QLineEdit", "0", -1},
                              {"text2", "QLabel", "to file", -1},
                              {"FileCopyTo", "QLineEdit", "basewrd4", -1},
                              {"Copy_Words", "QCheckBox", "Copy Words", 0},
                              {"headwrds_only", "QCheckBox", "Headwords Only", 0},
                              {"usefamilytotal", "QCheckBox", "Use Family Totals", 0},
                              {"appendtofile", "QCheckBox", "Append to file", 1},
                              {"CopyOK", "QPushButton", "&Move", -1},
                              {"CopyCancel", "QPushButton", "Cancel", -1},
                          });
  // The group box is hidden, yet its radio buttons are still reached by name through findChild.
  EXPECT_TRUE(control<QGroupBox>(&dialog, "RadioGroup1")->isHidden());
  // pixelSize is -1 for a font sized in points, so 19 shows that the title's size is set in
  // pixels.
  EXPECT_EQ(control<QLabel>(&dialog, "Title")->font().pixelSize(), 19);
  // The sentence and the button follow what OK will do.
  const struct {
    // Either box checked makes OK a copy; only with both unchecked does it move.
    bool copywords, headwords;
    const char* word;
    const char* button;
  } actions[] = {{true, false, "Copy", "&Copy"},
                 {false, true, "Copy", "&Copy"},
                 {true, true, "Copy", "&Copy"},
                 {false, false, "Move", "&Move"}};
  for (const auto& a : actions) {
    // setChecked emits toggled but not clicked, so these checks expect the label and button to
    // follow a toggle as well as a user click.
    control<QAbstractButton>(&dialog, "Copy_Words")->setChecked(a.copywords);
    control<QAbstractButton>(&dialog, "headwrds_only")->setChecked(a.headwords);
    EXPECT_EQ(control<QLabel>(&dialog, "text0")->text(), a.word);
    EXPECT_EQ(control<QAbstractButton>(&dialog, "CopyOK")->text(), a.button);
  }
  // The three radio buttons exclude each other.
  click(&dialog, "less_than");
  EXPECT_FALSE(control<QAbstractButton>(&dialog, "equal_to")->isChecked());
  EXPECT_TRUE(control<QAbstractButton>(&dialog, "less_than")->isChecked());
}

TEST_F(ToolDialogs, DialogsUseTheDesktopsFont) {
  const QString desktop = QApplication::font().family();
  TFormCopyHeadwords movecopy(rs, nullptr);
  TMakeHeadWord headwords(rs, nullptr);
  // The casts give the initializer list a single element type.
  for (const QWidget* dialog : {static_cast<QWidget*>(&movecopy), static_cast<QWidget*>(&headwords)}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    EXPECT_EQ(dialog->font().family(), desktop);
    EXPECT_EQ(control<QLabel>(dialog, "Title")->font().family(), desktop);
    // text0 is compared with the whole application font; Title only with the family, since its
    // size is fixed in pixels.
    EXPECT_EQ(control<QLabel>(dialog, "text0")->font(), QApplication::font());
  }
}

TEST_F(ToolDialogs, HeadwordListStartsWithItsControlsInTheirStartState) {
  TMakeHeadWord dialog(rs, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Make Headword List");
  expectcontrols(&dialog, {
                              {"Title", "QLabel", "Make A Headword list", -1},
                              {"text0", "QLabel", "Copy", -1},
                              {"FileCopyFrom", "QLineEdit", "basewrd1", -1},
                              {"text1", "QLabel", "headwords ", -1},
                              {"text2", "QLabel", "to file", -1},
                              {"FileCopyTo", "QLineEdit", "headwords", -1},
                              {"CopyOK", "QPushButton", "OK", -1},
                              {"CopyCancel", "QPushButton", "Cancel", -1},
                          });
}

TEST_F(ToolDialogs, MoveCopyOkDoesTheWorkOfTheControlsAndCloses) {
  // A tab-indented line belongs to the headword above it, so the file holds two families: ABLE
  // with ABLY, and BACK.
  dir.write("list.txt", crlf({"ABLE 3", "\tABLY 4", "BACK 1"}));
  TFormCopyHeadwords dialog(rs, nullptr);
  // Names are typed without the extension; the dialog reads list.txt and writes out.txt.
  control<QLineEdit>(&dialog, "FileCopyFrom")->setText("list");
  control<QLineEdit>(&dialog, "FileCopyTo")->setText("out");
  click(&dialog, "greater_than");
  control<QLineEdit>(&dialog, "FilterNum")->setText("6");
  // With family totals ABLE counts 3 + 4 = 7, which is greater than 6, while BACK counts 1, so
  // only the ABLE family is written.
  click(&dialog, "usefamilytotal");
  // Copy_Words makes OK a copy, which leaves list.txt unchanged and asks no question.
  click(&dialog, "Copy_Words");
  click(&dialog, "CopyOK");
  // result() reflects accept() even though the dialog was never shown.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dir.read("out.txt"), crlf({"ABLE 3", "\tABLY 4"}));
  EXPECT_EQ(dir.read("list.txt"), crlf({"ABLE 3", "\tABLY 4", "BACK 1"}));
}

TEST_F(ToolDialogs, HeadwordOkWritesTheListAndCancelDoesNothing) {
  dir.write("basewrd1.txt", crlf({"ABLE 3", "\tABLY 4", "BACK 1"}));
  {
    TMakeHeadWord dialog(rs, nullptr);
    click(&dialog, "CopyCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dir.exists("headwords.txt"));
  }
  TMakeHeadWord dialog(rs, nullptr);
  click(&dialog, "CopyOK");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Only headwords are written: the counts and the tab-indented members are dropped.
  EXPECT_EQ(dir.read("headwords.txt"), crlf({"ABLE", "BACK"}));
}

TEST_F(ToolDialogs, FileErrorIsShownAndTheDialogStaysOpen) {
  dir.write("basewrd1.txt", crlf({"ABLE 0"}));
  // A directory with the name of the default target file makes the write fail.
  std::filesystem::create_directory(dir.path() + "basewrd4.txt");
  TFormCopyHeadwords dialog(rs, nullptr);
  // The dialog is shown so that isVisible can confirm it stayed open after the error.
  dialog.show();
  click(&dialog, "Copy_Words");  // a move would ask first
  QString shown;
  // Registered before the click, because the message box runs its own event loop and the click
  // returns only after it closes.
  whenmodal([&shown](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
    // Closing any modal, not only a message box, keeps the click from blocking.
    modal->close();
  });
  click(&dialog, "CopyOK");
  EXPECT_TRUE(shown.contains(QString::fromStdString(dir.path() + "basewrd4.txt")));
  // The message is expected to give both the path and the system's reason.
  EXPECT_TRUE(shown.contains("Is a directory"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dir.read("basewrd1.txt"), crlf({"ABLE 0"}));
}

// A move asks first, naming how many families move and both files; only
// its Move button moves them, not Enter.
TEST_F(ToolDialogs, AMoveAsksFirstAndOnlyMoveMoves) {
  // With the default filter, equal to 0, ABLE (with ABLY) and CAT match while BACK (2) does not,
  // so 2 of the 3 families move.
  const std::string list = crlf({"ABLE 0", "\tABLY 0", "BACK 2", "CAT 0"});
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> answer;
    bool moved;
  };
  // Enter and Escape both leave the list alone; only a click on the ConfirmMove button performs
  // the move.
  const Case cases[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"Move",
       [](QMessageBox* box) { box->findChild<QPushButton*>("ConfirmMove")->click(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewritten every round, because a confirmed move changes it.
    dir.write("BASEWRD1.txt", list);
    TFormCopyHeadwords dialog(rs, nullptr);
    dialog.show();
    QString question;
    whenmodal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->icon(), QMessageBox::Question);
      question = box->text();
      c.answer(box);
    });
    click(&dialog, "CopyOK");
    EXPECT_EQ(question, QString::fromStdString("Move 2 of the 3 families of " + dir.path() +
                                               "basewrd1.txt to " + dir.path() + "basewrd4.txt?"));
    // A confirmed move closes the dialog; a declined one keeps it open with the source list
    // unchanged.
    EXPECT_EQ(dialog.isVisible(), !c.moved);
    EXPECT_EQ(dir.read("BASEWRD1.txt") != list, c.moved);
    EXPECT_EQ(dir.exists("basewrd4.txt"), c.moved);
  }
  // Nothing to move: no question.
  TFormCopyHeadwords dialog(rs, nullptr);
  // No family has a count of 7, so OK accepts with no question, and no modal handler is set up for
  // one.
  control<QLineEdit>(&dialog, "FilterNum")->setText("7");
  click(&dialog, "CopyOK");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Set TAVIX_SCREENSHOT_DIALOGS to a path prefix to look at both dialogs as
// they are drawn: prefix + "movecopy.png" and prefix + "headwords.png".
TEST_F(ToolDialogs, SaveScreenshotsWhenAsked) {
  // qEnvironmentVariable returns an empty string when the variable is unset.
  const QString prefix = qEnvironmentVariable("TAVIX_SCREENSHOT_DIALOGS");
  if (prefix.isEmpty()) GTEST_SKIP() << "TAVIX_SCREENSHOT_DIALOGS not set";
  TFormCopyHeadwords movecopy(rs, nullptr);
  TMakeHeadWord headwords(rs, nullptr);
  for (QDialog* dialog : {static_cast<QDialog*>(&movecopy), static_cast<QDialog*>(&headwords)}) {
    dialog->show();
    // The assertion stops the test if a dialog is never exposed, for example when no window system
    // is available.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  }
  // The wait lets pending paint events be handled before grabbing.
  QTest::qWait(200);
  // grab renders the widget to a pixmap, and save takes the PNG format from the extension.
  EXPECT_TRUE(movecopy.grab().save(prefix + "movecopy.png"));
  EXPECT_TRUE(headwords.grab().save(prefix + "headwords.png"));
}

TEST(ToolDialogsFromTheMenu, EveryOpeningShowsTheDefaults) {
  TempDir dir;
  TestWindow window;
  auto* menuitem = window.findChild<QAction*>("MakeNewBaseList1");
  ASSERT_NE(menuitem, nullptr);
  // Change a box, then cancel; the next opening starts afresh.
  whenmodal([](QWidget* modal) {
    EXPECT_NE(qobject_cast<TFormCopyHeadwords*>(modal), nullptr);
    control<QLineEdit>(modal, "FileCopyFrom")->setText("other");
    click(modal, "CopyCancel");
  });
  menuitem->trigger();
  QString from;
  // The first handler's timer has already deleted itself, so this handler serves only the second
  // opening.
  whenmodal([&from](QWidget* modal) {
    from = control<QLineEdit>(modal, "FileCopyFrom")->text();
    click(modal, "CopyCancel");
  });
  menuitem->trigger();
  // The "other" typed in the first opening did not carry over.
  EXPECT_EQ(from, "basewrd1");
}

// The dialogs are laid out, not placed: in the fonts of today's desktops no
// control overlaps another and each shows its whole text.
TEST_F(ToolDialogs, ControlsNeverOverlapInLargerFonts) {
  // Kept so the application font can be restored at the end; each dialog takes the font in force
  // when it is built.
  const QFont before = QApplication::font();
  for (const int points : {10, 11, 12, 16}) {
    QFont font = before;
    font.setPointSize(points);
    QApplication::setFont(font);
    // The dialogs are built after setFont, so their layouts use the new size.
    TFormCopyHeadwords movecopy(rs, nullptr);
    TMakeHeadWord headwords(rs, nullptr);
    for (QDialog* dialog : {static_cast<QDialog*>(&movecopy), static_cast<QDialog*>(&headwords)}) {
      SCOPED_TRACE(dialog->objectName().toStdString() + " at " + std::to_string(points) + " pt");
      dialog->show();
      // Lets the layout give the controls their geometry after show.
      QApplication::processEvents();
      std::vector<QWidget*> shown;
      // Only direct children are checked, because a nested control's geometry is relative to its
      // own parent rather than to the dialog.
      for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden children such as RadioGroup1 are skipped.
        if (w->isVisible()) shown.push_back(w);
      }
      for (QWidget* w : shown) {
        // geometry is in the dialog's coordinates and rect() starts at 0,0, so containment means
        // the control lies wholly inside the dialog.
        EXPECT_TRUE(dialog->rect().contains(w->geometry())) << w->objectName().toStdString();
        // A control narrower than its minimum size hint would cut off part of its text.
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        for (QWidget* other : shown) {
          if (other == w) continue;
          // QRect::intersects is false for rectangles that merely share an edge, so only real
          // overlaps fail.
          EXPECT_FALSE(w->geometry().intersects(other->geometry()))
              << w->objectName().toStdString() << " overlaps " << other->objectName().toStdString();
        }
      }
      dialog->hide();
    }
  }
  // Restores the font so later tests start from the original.
  QApplication::setFont(before);
}

TEST(ToolDialogsFromTheMenu, OkLogsToTheWindowsProgressBox) {
  TempDir dir;
  TestWindow window;
  struct Item {
    const char* action;
    const char* caption;
  };
  for (const Item& item : {Item{"MakeNewBaseList1", "Move/Copy Basewords"},
                           Item{"MakeHeadWordList1", "Make Headword List"}}) {
    SCOPED_TRACE(item.action);
    QString caption;
    whenmodal([&caption](QWidget* modal) {
      caption = modal->windowTitle();
      click(modal, "CopyOK");  // no source list: logged, and the dialog closes
    });
    window.findChild<QAction*>(item.action)->trigger();
    EXPECT_EQ(caption, item.caption);
  }
  // Expected exactly as logged, with no space between the file name and "doesn't".
  const std::string missing = "ERROR " + dir.path() + "basewrd1.txtdoesn't exist!";
  EXPECT_EQ(window.progresslinecount(), 4);
  EXPECT_EQ(window.progressline(0), missing);
  EXPECT_EQ(window.progressline(2), missing);
  EXPECT_FALSE(dir.exists("basewrd4.txt"));
  EXPECT_FALSE(dir.exists("headwords.txt"));
}

TEST(RestoreLists, ShowsTheTimeOfABackupFromItsName) {
  EXPECT_EQ(TRestoreLists::backuptime("2026-12-12_18-50-03"), "2026-12-12 18:50:03");
  EXPECT_EQ(TRestoreLists::backuptime("2026-12-12_18-50-03_2"), "2026-12-12 18:50:03 (2)");
  // A UTC name is shown in local time.
  const QString utc = QDateTime(QDate(2026, 12, 12), QTime(18, 50, 3), QTimeZone::utc())
                          .toLocalTime()
                          .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  EXPECT_EQ(TRestoreLists::backuptime("2026-12-12_18-50-03Z"), utc);
  EXPECT_EQ(TRestoreLists::backuptime("2026-12-12_18-50-03Z_3"), utc + " (3)");
}

// Every command that changes lists keeps their versions before it; File >
// Restore Lists shows the backups and puts the chosen one back: after a
// Move/Copy, BASEWRD1.txt is back byte for byte.
TEST(ToolDialogsFromTheMenu, RestoreListsPutsTheListsOfAMoveBack) {
  TempDir dir;
  // LF line ends and a last line without one: the backup keeps bytes.
  const std::string list1 = "# mine\nABLE 0\n\tABLY 0\nBACK 2\nCAT 0";
  dir.write("BASEWRD1.txt", list1);
  dir.write("BASEWRD2.txt", crlf({"DOG"}));
  dir.write("BASEWRD3.txt", crlf({"EEL"}));
  dir.write("text.txt", crlf({"able back cat dog"}));
  TestWindow window;

  // Move/Copy with its start state: the families with a count of 0 move.
  whenmodal([](QWidget* modal) {
    whenmodal([](QWidget* question) {
      question->findChild<QPushButton*>("ConfirmMove")->click();
    });
    click(modal, "CopyOK");
  });
  window.findChild<QAction*>("MakeNewBaseList1")->trigger();
  // ABLE, ABLY and CAT (all 0) have moved; the comment line and BACK 2 remain.
  ASSERT_EQ(dir.read("BASEWRD1.txt"), "# mine\r\nBACK 2\r\n\r\n");
  // Make Head Word List, and a run that updates the lists.
  whenmodal([](QWidget* modal) { click(modal, "CopyOK"); });
  window.findChild<QAction*>("MakeHeadWordList1")->trigger();
  window.setfiletext("text.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.box("Udate_Basewords")->click();
  window.findChild<QPushButton*>("Process_files")->click();
  // front() is read only when the assertion fails, that is, when errors is not empty.
  ASSERT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
  ASSERT_EQ(dir.read("BASEWRD1.txt"), "# mine\r\nBACK 3\r\n\r\n");  // 2 + the run's 1

  QStringList listed;
  whenmodal([&listed](QWidget* modal) {
    auto* tree = modal->findChild<QTreeWidget*>("Backups");
    ASSERT_NE(tree, nullptr);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = tree->topLevelItem(i);
      QString files;
      for (int f = 0; f < item->childCount(); ++f) {
        files += " " + QFileInfo(item->child(f)->text(0)).fileName();
      }
      // Each row gives its command (column 1) followed by the file names of its children, for
      // example "Make Head Word List: headwords.txt (did not exist)".
      listed << item->text(1) + ":" + files;
    }
    // The backup of the move, the oldest, is put back.
    tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1));
    whenmodal([](QWidget* question) {
      question->findChild<QPushButton*>("ConfirmRestore")->click();
    });
    modal->findChild<QPushButton*>("RestoreOK")->click();
  });
  window.findChild<QAction*>("RestoreLists1")->trigger();
  // A file marked "did not exist" is deleted on restore, which the check below on basewrd4.txt
  // confirms.
  EXPECT_EQ(listed.join(" | ").toStdString(),
            "Process Files, Update BaseWords: BASEWRD1.txt BASEWRD2.txt BASEWRD3.txt | "
            "Make Head Word List: headwords.txt (did not exist) | "
            "Move/Copy Basewords: basewrd4.txt (did not exist) BASEWRD1.txt");
  EXPECT_EQ(dir.read("BASEWRD1.txt"), list1);
  EXPECT_FALSE(dir.exists("basewrd4.txt"));
  EXPECT_TRUE(window.errors.empty());
  // The log says what the restore did.
  std::string log;
  for (int i = 0; i < window.progresslinecount(); ++i) log += window.progressline(i) + "\n";
  EXPECT_NE(log.find(" Restored " + dir.path() + "BASEWRD1.txt from the backup of "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Deleted " + dir.path() + "basewrd4.txt"), std::string::npos) << log;
}

}  // namespace
}  // namespace tavix
