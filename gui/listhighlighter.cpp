#include "listhighlighter.h"

#include <QTextBlock>

#include "listcolours.h"

ListHighlighter::ListHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  // Colour is not the only cue: each list has its own underline (see
  // listunderline), stop words are in italics.
  for (int32_t code = 1; code < tavix::kCodeSlots; ++code) {
    QTextCharFormat& f = formats_[static_cast<std::size_t>(code)];
    const QColor colour = tavix::listcolour(code);
    f.setForeground(colour);
    f.setUnderlineStyle(tavix::listunderline(code));
    f.setUnderlineColor(colour);
    if (code == tavix::kStopCode) f.setFontItalic(true);
  }
  // Words the run did not count stay as they are, underlined in grey.
  QTextCharFormat& uncounted = formats_[0];
  uncounted.setUnderlineStyle(tavix::listunderline(0));
  uncounted.setUnderlineColor(Qt::gray);
}

void ListHighlighter::settext(const tavix::ColouredText* text) {
  text_ = text;
  rehighlight();
}

const QTextCharFormat& ListHighlighter::format(int32_t code) const {
  const bool known = code >= 0 && code < tavix::kCodeSlots;
  return formats_[static_cast<std::size_t>(known ? code : 0)];
}

void ListHighlighter::highlightBlock(const QString& text) {
  if (text_ == nullptr) return;
  const auto line = static_cast<std::size_t>(currentBlock().blockNumber());
  if (line + 1 >= text_->firstspan.size()) return;
  for (std::size_t i = text_->firstspan[line]; i < text_->firstspan[line + 1]; ++i) {
    const tavix::WordSpan& span = text_->spans[i];
    if (span.offset + span.length > text.size()) break;
    setFormat(span.offset, span.length, format(span.list));
  }
}
