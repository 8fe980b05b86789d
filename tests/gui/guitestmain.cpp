// The main of the window's tests: a QApplication for the widgets, on the
// offscreen platform unless QT_QPA_PLATFORM names another. The offscreen
// screen is a small one, 800x600, as on the smallest desktops the window is
// made for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <unistd.h>

#include "listcolours.h"

int main(int argc, char** argv) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    // One file for each process: ctest runs several at a time.
    const QString config = QDir::temp().filePath(
        QStringLiteral("tavix-gui-tests-screen-%1.json").arg(::getpid()));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 800, "height": 600,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      file.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    } else {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
  }
  QApplication app(argc, argv);
  // The pictures of the window on a dark desktop (scripts/screenshots.sh).
  if (qEnvironmentVariableIsSet("TAVIX_DARK")) tavix::usedarkpalette();
  // And in the desktop's font at another size (TAVIX_FONT_POINTS, say 11).
  if (const int points = qEnvironmentVariableIntValue("TAVIX_FONT_POINTS"); points > 0) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    QApplication::setFont(font);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  const QByteArray used = qgetenv("QT_QPA_PLATFORM");
  if (used.startsWith("offscreen:configfile=")) QFile::remove(QString::fromLocal8Bit(used.mid(21)));
  return status;
}
