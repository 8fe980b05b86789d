// tavix: the window of the vocabulary profiler.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <exception>
#include <iostream>
#include <memory>

#include "commandline.h"
#include "displaytext.h"
#include "mainscreen.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (const int status = tavix::answerinfooption(arguments, std::cout, std::cerr); status >= 0) {
    return status;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavix"));
  QApplication::setApplicationVersion(QStringLiteral(TAVIX_VERSION));
  std::unique_ptr<Tmain_screen> window;
  try {
    window = std::make_unique<Tmain_screen>();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Tavix"), tavix::displaytext(error.what()));
    return 1;
  }
  window->show();
  return QApplication::exec();
}
