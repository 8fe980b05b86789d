// tavix: the window of the vocabulary profiler.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "displaytext.h"
#include "mainscreen.h"

int main(int argc, char** argv) {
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
