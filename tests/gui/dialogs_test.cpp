// The Move/Copy Basewords and Make Headword List dialogs: their controls in
// the start state, OK and Cancel, a file error, and opening them from the
// main window's menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "headworddialog.h"
#include "movecopydialog.h"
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
  const QWidget* w = dialog->findChild<QWidget*>(QLatin1String(row.name));
  if (w == nullptr) return "missing";
  std::string kind = w->metaObject()->className();
  QString text;
  int checked = -1;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    text = button->text();
    if (button->isCheckable()) checked = button->isChecked() ? 1 : 0;
  }
  return kind + " '" + text.toStdString() + "' " + std::to_string(checked);
}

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
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

template <typename T>
T* control(const QWidget* dialog, const char* name) {
  T* c = dialog->findChild<T*>(QLatin1String(name));
  if (c == nullptr) ADD_FAILURE() << "no control " << name;
  return c;
}

void click(const QWidget* dialog, const char* name) {
  QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

class ToolDialogs : public ::testing::Test {
 protected:
  ToolDialogs() : rs(screen) { rs.settings.progdir = dir.path(); }

  TempDir dir;
  FakeScreen screen;
  RunState rs;
};

TEST_F(ToolDialogs, MoveCopyStartsWithItsControlsInTheirStartState) {
  TFormCopyHeadwords dialog(rs, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "FormCopyHeadwords");
  expectcontrols(&dialog, {
                              {"Title", "QLabel", "Move/Copy basewords to other files", -1},
                              {"text0", "QLabel", "Copy", -1},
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
                              {"CopyOK", "QPushButton", "OK", -1},
                              {"CopyCancel", "QPushButton", "Cancel", -1},
                          });
  EXPECT_TRUE(control<QGroupBox>(&dialog, "RadioGroup1")->isHidden());
  EXPECT_EQ(control<QLabel>(&dialog, "Title")->font().pixelSize(), 19);
  // The three radio buttons exclude each other.
  click(&dialog, "less_than");
  EXPECT_FALSE(control<QAbstractButton>(&dialog, "equal_to")->isChecked());
  EXPECT_TRUE(control<QAbstractButton>(&dialog, "less_than")->isChecked());
}

TEST_F(ToolDialogs, DialogsUseTheDesktopsFont) {
  const QString desktop = QApplication::font().family();
  TFormCopyHeadwords movecopy(rs, nullptr);
  TMakeHeadWord headwords(rs, nullptr);
  for (const QWidget* dialog : {static_cast<QWidget*>(&movecopy), static_cast<QWidget*>(&headwords)}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    EXPECT_EQ(dialog->font().family(), desktop);
    EXPECT_EQ(control<QLabel>(dialog, "Title")->font().family(), desktop);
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
  dir.write("list.txt", crlf({"ABLE 3", "\tABLY 4", "BACK 1"}));
  TFormCopyHeadwords dialog(rs, nullptr);
  control<QLineEdit>(&dialog, "FileCopyFrom")->setText("list");
  control<QLineEdit>(&dialog, "FileCopyTo")->setText("out");
  click(&dialog, "greater_than");
  control<QLineEdit>(&dialog, "FilterNum")->setText("6");
  click(&dialog, "usefamilytotal");
  click(&dialog, "Copy_Words");
  click(&dialog, "CopyOK");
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
  EXPECT_EQ(dir.read("headwords.txt"), crlf({"ABLE", "BACK"}));
}

TEST_F(ToolDialogs, FileErrorIsShownAndTheDialogStaysOpen) {
  dir.write("basewrd1.txt", crlf({"ABLE 0"}));
  std::filesystem::create_directory(dir.path() + "basewrd4.txt");
  TFormCopyHeadwords dialog(rs, nullptr);
  dialog.show();
  QString shown;
  whenmodal([&shown](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
    modal->close();
  });
  click(&dialog, "CopyOK");
  EXPECT_TRUE(shown.contains(QString::fromStdString(dir.path() + "basewrd4.txt")));
  EXPECT_TRUE(shown.contains("Is a directory"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dir.read("basewrd1.txt"), crlf({"ABLE 0"}));
}

// Set TAVIX_SCREENSHOT_DIALOGS to a path prefix to look at both dialogs as
// they are drawn: prefix + "movecopy.png" and prefix + "headwords.png".
TEST_F(ToolDialogs, SaveScreenshotsWhenAsked) {
  const QString prefix = qEnvironmentVariable("TAVIX_SCREENSHOT_DIALOGS");
  if (prefix.isEmpty()) GTEST_SKIP() << "TAVIX_SCREENSHOT_DIALOGS not set";
  TFormCopyHeadwords movecopy(rs, nullptr);
  TMakeHeadWord headwords(rs, nullptr);
  for (QDialog* dialog : {static_cast<QDialog*>(&movecopy), static_cast<QDialog*>(&headwords)}) {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  }
  QTest::qWait(200);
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
  whenmodal([&from](QWidget* modal) {
    from = control<QLineEdit>(modal, "FileCopyFrom")->text();
    click(modal, "CopyCancel");
  });
  menuitem->trigger();
  EXPECT_EQ(from, "basewrd1");
}

TEST(ToolDialogsFromTheMenu, OkLogsToTheWindowsProgressBox) {
  TempDir dir;
  TestWindow window;
  struct Item {
    const char* action;
    const char* caption;
  };
  for (const Item& item : {Item{"MakeNewBaseList1", "FormCopyHeadwords"},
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
  const std::string missing = "ERROR " + dir.path() + "basewrd1.txtdoesn't exist!";
  EXPECT_EQ(window.progresslinecount(), 4);
  EXPECT_EQ(window.progressline(0), missing);
  EXPECT_EQ(window.progressline(2), missing);
  EXPECT_FALSE(dir.exists("basewrd4.txt"));
  EXPECT_FALSE(dir.exists("headwords.txt"));
}

}  // namespace
}  // namespace tavix
