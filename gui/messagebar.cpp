/*
 * Shows one message at a time in a frame that stays hidden until showmessage sets its kind, its
 * plain text and its folder, shows Open folder only when that folder is not empty, and repaints.
 * paintcolours builds the bar's palette and icon from the parent's palette and the kind.
 * changeEvent repeats that whenever the palette or style changes, so the colours follow a light or
 * dark window. Closing hides the bar and forgets the folder.
 */
#include "messagebar.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {

// The colour of each kind, as message bars of desktop programs use them.
QColor kindcolour(TMessageBar::Kind kind) {
  // Information has no case of its own: it breaks out to the colour returned after the switch,
  // which any value outside the enum also gets.
  switch (kind) {
    case TMessageBar::Kind::kPositive: return QColor(0x27, 0xae, 0x60);
    case TMessageBar::Kind::kWarning: return QColor(0xf6, 0x74, 0x00);
    case TMessageBar::Kind::kError: return QColor(0xda, 0x44, 0x53);
    case TMessageBar::Kind::kInformation: break;
  }
  return QColor(0x3d, 0xae, 0xe9);
}

// Blends each channel linearly, share 0 giving a and share 1 giving b: with share 0.2, a red of
// 1.0 and b red of 0.5 give 0.8 + 0.1 = 0.9. Alpha is taken from neither colour, so the result is
// opaque.
QColor mix(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                          static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                          static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

}  // namespace

TMessageBar::TMessageBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("MessageBar"));
  MessageIcon = new QLabel(this);
  MessageIcon->setObjectName(QStringLiteral("MessageIcon"));
  MessageText = new QLabel(this);
  MessageText->setObjectName(QStringLiteral("MessageText"));
  MessageText->setTextFormat(Qt::PlainText);
  MessageText->setWordWrap(true);
  MessageText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  MessageText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  OpenFolder = new QPushButton(tr("Open &folder"), this);
  OpenFolder->setObjectName(QStringLiteral("MessageOpenFolder"));
  CloseMessage = new QToolButton(this);
  CloseMessage->setObjectName(QStringLiteral("CloseMessage"));
  CloseMessage->setAutoRaise(true);
  CloseMessage->setToolTip(tr("Close the message"));
  CloseMessage->setAccessibleName(tr("Close the message"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 4, 4, 4);
  row->addWidget(MessageIcon, 0, Qt::AlignTop);
  row->addWidget(MessageText, 1);
  row->addWidget(OpenFolder, 0, Qt::AlignVCenter);
  row->addWidget(CloseMessage, 0, Qt::AlignTop);

  connect(CloseMessage, &QToolButton::clicked, this, &TMessageBar::CloseClick);
  connect(OpenFolder, &QPushButton::clicked, this, &TMessageBar::OpenFolderClick);
  // Without auto fill the Window colour that paintcolours sets would not paint the background; the
  // bar starts hidden until the first message.
  setAutoFillBackground(true);
  setFrameShape(QFrame::StyledPanel);
  hide();
}

void TMessageBar::showmessage(Kind kind, const QString& text, const QString& folder) {
  kind_ = kind;
  folder_ = folder;
  MessageText->setText(text);
  OpenFolder->setVisible(!folder.isEmpty());
  paintcolours();
  show();
}

// isHidden reflects only this bar's own hide, so a bar shown inside a hidden window still reports
// its text.
QString TMessageBar::text() const { return isHidden() ? QString() : MessageText->text(); }

void TMessageBar::CloseClick() {
  hide();
  // Clearing the folder makes folder() report empty once the bar is closed.
  folder_.clear();
}

void TMessageBar::OpenFolderClick() {
  if (!folder_.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder_));
}

void TMessageBar::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    paintcolours();
  }
}

void TMessageBar::paintcolours() {
  // Set only the roles of this bar, from the window's colours: the text
  // keeps the palette's own contrast in light and dark.
  static bool painting = false;
  // setPalette below sends a PaletteChange, which reaches paintcolours again through changeEvent;
  // the flag, shared by every bar, ends that loop.
  if (painting) return;
  painting = true;
  const QPalette window = parentWidget() != nullptr ? parentWidget()->palette() : QPalette();
  const QColor colour = kindcolour(kind_);
  QPalette p = palette();
  // The background is the window's colour with a fifth of the kind's colour; the text keeps the
  // window's text colour, so it stays readable on it.
  p.setColor(QPalette::Window, mix(window.color(QPalette::Window), colour, 0.2));
  p.setColor(QPalette::WindowText, window.color(QPalette::WindowText));
  p.setColor(QPalette::Light, colour);
  p.setColor(QPalette::Dark, colour);
  p.setColor(QPalette::Mid, colour);
  setPalette(p);
  QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
  if (kind_ == Kind::kWarning) icon = QStyle::SP_MessageBoxWarning;
  if (kind_ == Kind::kError) icon = QStyle::SP_MessageBoxCritical;
  const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  MessageIcon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
  CloseMessage->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
  painting = false;
}
