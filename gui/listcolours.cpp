/*
 * Gives each list code a look that can be told apart on light and dark themes: a colour, an
 * underline style, a word for that underline, a name and a small swatch icon. Codes 1 to kMaxLists
 * take their colours in turn from a ten-entry set, kOtherCode and kStopCode have their own, and
 * other codes have none. darkpalette decides dark or light by comparing the lightness of the base
 * and text colours. The one-argument listcolour therefore follows the application palette in use,
 * including the one usedarkpalette sets.
 */
#include "listcolours.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <array>

#include "base/limits.h"
#include "results/report.h"

namespace tavix {

bool darkpalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

QPalette makedarkpalette() {
  const QColor window(0x2D, 0x2D, 0x30);
  const QColor base(0x1E, 0x1E, 0x1E);
  const QColor text(0xE6, 0xE6, 0xE6);
  const QColor disabled(0x80, 0x80, 0x80);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  // Alternate rows, tool tips and buttons share the window colour, one step lighter than the base.
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::ToolTipBase, window);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(0xFF, 0x6E, 0x6E));
  p.setColor(QPalette::Light, window.lighter(150));
  p.setColor(QPalette::Midlight, window.lighter(125));
  p.setColor(QPalette::Mid, window.lighter(110));
  p.setColor(QPalette::Dark, window.darker(150));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x7F, 0xB2, 0xF0));
  p.setColor(QPalette::LinkVisited, QColor(0xB9, 0xA0, 0xE0));
  // Only the three text roles get a grey for the disabled group; every other role keeps one colour
  // in all groups.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, disabled);
  }
  return p;
}

void usedarkpalette() {
  // Fusion draws from the application palette, so the dark colours take effect whatever the
  // platform's own style.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(makedarkpalette());
}

QColor listcolour(int32_t code, bool dark) {
  // Apart enough to tell in a chart; each set at least 4.5:1 against its page.
  static const std::array<QRgb, 10> kLight = {
      0x1F5FA8,  // blue
      0x2E7D32,  // green
      0xB35300,  // orange
      0x6A3D9A,  // purple
      0x007C87,  // teal
      0xAD1457,  // magenta
      0x795548,  // brown
      0x4A7A28,  // olive
      0x283593,  // indigo
      0x876500,  // ochre
  };
  static const std::array<QRgb, 10> kDark = {
      0x7FB2F0,  // blue
      0x7BC67E,  // green
      0xF0A050,  // orange
      0xB9A0E0,  // purple
      0x4DD0E1,  // teal
      0xF48FB1,  // pink
      0xC8A58E,  // brown
      0xAED581,  // olive
      0x9FA8DA,  // indigo
      0xE0C050,  // ochre
  };
  const std::array<QRgb, 10>& set = dark ? kDark : kLight;
  if (code >= 1 && code <= kMaxLists) {
    // Codes past ten reuse colours in turn: code 11 takes (11 − 1) % 10 = 0, the colour of code 1.
    return QColor(set[static_cast<std::size_t>(code - 1) % set.size()]);
  }
  if (code == kOtherCode) return QColor(dark ? 0xFF8A80 : 0xC62828);
  if (code == kStopCode) return QColor(dark ? 0xA8A8A8 : 0x6E6E6E);
  // Any other code gets an invalid colour, which listicon leaves as an empty square.
  return {};
}

QColor listcolour(int32_t code) { return listcolour(code, darkpalette(QGuiApplication::palette())); }

QTextCharFormat::UnderlineStyle listunderline(int32_t code) {
  // Codes 4 up to kMaxLists, and any code not named here, are dash-dotted.
  switch (code) {
    case 1: return QTextCharFormat::NoUnderline;
    case 2: return QTextCharFormat::SingleUnderline;
    case 3: return QTextCharFormat::DashUnderline;
    case 0: return QTextCharFormat::DotLine;
    case kOtherCode: return QTextCharFormat::WaveUnderline;
    case kStopCode: return QTextCharFormat::NoUnderline;
    default: return QTextCharFormat::DashDotLine;
  }
}

QString listcue(int32_t code) {
  auto tr = [](const char* text) { return QCoreApplication::translate("tavix", text); };
  // kStopCode is checked before the switch because its underline is NoUnderline, the same as code
  // 1's, which gets no word.
  if (code == kStopCode) return tr("italic");
  switch (listunderline(code)) {
    case QTextCharFormat::SingleUnderline: return tr("underlined");
    case QTextCharFormat::DashUnderline: return tr("dashed");
    case QTextCharFormat::DashDotLine: return tr("dash-dotted");
    case QTextCharFormat::WaveUnderline: return tr("wavy");
    case QTextCharFormat::DotLine: return tr("dotted");
    default: return {};
  }
}

QString listname(int32_t code) {
  if (code >= 1 && code <= kMaxLists) {
    // listlabel's std::string is read as Latin-1 and trimmed of surrounding blanks.
    return QString::fromLatin1(listlabel(code).c_str()).trimmed();
  }
  if (code == kOtherCode) return QCoreApplication::translate("tavix", "not in the lists");
  if (code == kStopCode) return QCoreApplication::translate("tavix", "left out (stop list)");
  return QCoreApplication::translate("tavix", "not counted");
}

QIcon listicon(int32_t code) {
  // The 12×12 square starts transparent. drawRect(0, 0, 11, 11) with a one-pixel pen covers pixels
  // 0 to 11, so the fill takes the whole square with a darker outline.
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
