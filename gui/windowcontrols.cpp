#include "windowcontrols.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "base/limits.h"

namespace tavixgui {

void Background::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
    onclick_();
  }
  QWidget::mousePressEvent(event);
}

bool FileListBox::canInsertFromMimeData(const QMimeData* source) const {
  return !localfiles(source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
}

void FileListBox::insertFromMimeData(const QMimeData* source) {
  const QStringList files = localfiles(source);
  if (files.isEmpty()) {
    QPlainTextEdit::insertFromMimeData(source);
  } else {
    addfiles_(files);
  }
}

QStringList FileListBox::localfiles(const QMimeData* source) {
  QStringList files;
  if (!source->hasUrls()) return files;
  for (const QUrl& url : source->urls()) {
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) files << url.toLocalFile();
  }
  return files;
}

void LeftElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect room = contentsRect();
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 foregroundRole()));
  painter.drawText(room, static_cast<int>(alignment() | Qt::TextSingleLine),
                   fontMetrics().elidedText(text(), Qt::ElideLeft, room.width()));
}

QValidator::State ListCountValidator::validate(QString& input, int& /*pos*/) const {
  if (input.isEmpty()) return Intermediate;
  for (const QChar c : input) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
  }
  return input.size() <= 2 && input.toInt() <= tavix::kMaxLists ? Acceptable : Invalid;
}

}  // namespace tavixgui
