#include "listcolours.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "base/limits.h"
#include "results/report.h"

namespace tavix {

QColor listcolour(int32_t code) {
  // Dark enough to read as text on white, apart enough to tell in a chart.
  static const std::array<QRgb, 10> kListColours = {
      0x1F5FA8,  // blue
      0x2E7D32,  // green
      0xC05A00,  // orange
      0x6A3D9A,  // purple
      0x00838F,  // teal
      0xAD1457,  // magenta
      0x795548,  // brown
      0x558B2F,  // olive
      0x283593,  // indigo
      0x9E7700,  // ochre
  };
  if (code >= 1 && code <= kMaxLists) {
    return QColor(kListColours[static_cast<std::size_t>(code - 1) % kListColours.size()]);
  }
  if (code == kOtherCode) return QColor(0xC62828);
  if (code == kStopCode) return QColor(0x8A8A8A);
  return {};
}

QString listname(int32_t code) {
  if (code >= 1 && code <= kMaxLists) {
    return QString::fromLatin1(listlabel(code).c_str()).trimmed();
  }
  if (code == kOtherCode) return QCoreApplication::translate("tavix", "not in the lists");
  if (code == kStopCode) return QCoreApplication::translate("tavix", "left out (stop list)");
  return QCoreApplication::translate("tavix", "not counted");
}

QIcon listicon(int32_t code) {
  QPixmap square(12, 12);
  square.fill(Qt::transparent);
  const QColor colour = listcolour(code);
  if (colour.isValid()) {
    QPainter painter(&square);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    painter.drawRect(0, 0, 11, 11);
  }
  return QIcon(square);
}

}  // namespace tavix
