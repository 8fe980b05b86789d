/*
 * Qt widgets and a validator, each changing a few handlers. Drops on the file list and pastes of
 * URLs on it both go through droppedfiles, which sorts what arrives into files to add and names
 * refused. The result goes to the box's callback and is never inserted as text.
 */
#include "windowcontrols.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "base/limits.h"

namespace tavixgui {

void Background::mousePressEvent(QMouseEvent* event) {
  // childAt is null only where no child control is under the pointer, so clicks on controls never
  // run the command. The event still goes on to QWidget.
  if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
    onclick_();
  }
  QWidget::mousePressEvent(event);
}

DroppedFiles droppedfiles(const QMimeData* source) {
  DroppedFiles dropped;
  if (source->hasUrls()) {
    for (const QUrl& url : source->urls()) {
      if (!url.isLocalFile()) {
        dropped.refused << url.toDisplayString();
        continue;
      }
      const QString name = url.toLocalFile();
      const QFileInfo info(name);
      // Anything that is not a folder, even a path that does not exist, is passed on as a file.
      if (!info.isDir()) {
        dropped.files << name;
        continue;
      }
      const QDir folder(name);
      const QStringList texts =
          folder.entryList({QStringLiteral("*.txt"), QStringLiteral("*.dos")},
                           QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
      // A folder with no readable matching file is refused under its native name; otherwise its
      // texts are added in name order, case ignored.
      if (texts.isEmpty()) dropped.refused << QDir::toNativeSeparators(name);
      for (const QString& text : texts) dropped.files << folder.filePath(text);
    }
  } else if (source->hasText()) {
    // Names dragged as text, a line each.
    for (const QString& line : source->text().split(QLatin1Char('\n'))) {
      const QString name = line.trimmed();
      if (!name.isEmpty()) dropped.files << name;
    }
  }
  return dropped;
}

bool FileListBox::canInsertFromMimeData(const QMimeData* source) const {
  // Accepting URLs lets a paste of files reach insertFromMimeData.
  return source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source);
}

void FileListBox::insertFromMimeData(const QMimeData* source) {
  // A paste of files adds them; a paste of text is text.
  if (source->hasUrls()) {
    takefiles_(droppedfiles(source));
  } else {
    QPlainTextEdit::insertFromMimeData(source);
  }
}

void FileListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (isReadOnly() || !(event->mimeData()->hasUrls() || event->mimeData()->hasText())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void FileListBox::dragMoveEvent(QDragMoveEvent* event) {
  // No text cursor follows the pointer: a drop adds lines at the end.
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void FileListBox::dropEvent(QDropEvent* event) {
  if (isReadOnly()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  takefiles_(droppedfiles(event->mimeData()));
}

void LeftElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect room = contentsRect();
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 foregroundRole()));
  // Drawn by hand so the elision falls at the left; the alignment is kept, but the text is forced
  // to one line.
  painter.drawText(room, static_cast<int>(alignment() | Qt::TextSingleLine),
                   fontMetrics().elidedText(text(), Qt::ElideLeft, room.width()));
}

QValidator::State ListCountValidator::validate(QString& input, int& /*pos*/) const {
  if (input.isEmpty()) return Intermediate;
  for (const QChar c : input) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
  }
  // Only digits pass, at most two and no more than kMaxLists: "07" is Acceptable and "123"
  // Invalid. An empty box is Intermediate, so it can be cleared while typing.
  return input.size() <= 2 && input.toInt() <= tavix::kMaxLists ? Acceptable : Invalid;
}

}  // namespace tavixgui
