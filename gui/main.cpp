// tavix: the window of the vocabulary profiler.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <exception>
#include <iostream>
#include <memory>

#include "commandline.h"
#include "displaytext.h"
#include "listcolours.h"
#include "mainscreen.h"
#include "workstart.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (const int status = tavix::answerinfooption(arguments, std::cout, std::cerr); status >= 0) {
    return status;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavix"));
  QApplication::setApplicationVersion(QStringLiteral(TAVIX_VERSION));
  // The desktop entry and the AppStream data are named after this id; the
  // icon is built in, so the window has it wherever it was started from.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tavix.Tavix"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavix.png")));
  // TAVIX_DARK: the Fusion style with a dark palette (for a look at the
  // window on a dark desktop, and its pictures).
  if (qEnvironmentVariableIsSet("TAVIX_DARK")) tavix::usedarkpalette();
  // ~/.config/tavix/tavix.conf
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tavix"),
                     QStringLiteral("tavix"));
  const tavix::WindowStart start = tavix::startworkfolder(
      QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), &settings, std::cerr);
  if (start.status >= 0) return start.status;

  std::unique_ptr<Tmain_screen> window;
  try {
    window = std::make_unique<Tmain_screen>(&settings);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Tavix"), tavix::displaytext(error.what()));
    return 1;
  }
  window->setstarterfolder(start.starters);
  window->addfiles(start.files);
  window->show();
  if (!start.notice.isEmpty()) {
    QMessageBox::warning(window.get(), QStringLiteral("Tavix"), start.notice);
  }
  return QApplication::exec();
}
