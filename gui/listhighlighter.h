// Paints the words of a text in the colours of their lists, from the spans
// the core cut (one block of the document per line of the text).
#ifndef TAVIX_GUI_LISTHIGHLIGHTER_H_
#define TAVIX_GUI_LISTHIGHLIGHTER_H_

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

#include "base/limits.h"
#include "marking/wordspans.h"

class ListHighlighter final : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit ListHighlighter(QTextDocument* document);

  // The spans of the text the document shows (nullptr: none). text must
  // outlive the highlighter or the next call; the document is painted again.
  void settext(const tavix::ColouredText* text);

  // The format of the words of list code code.
  [[nodiscard]] const QTextCharFormat& format(int32_t code) const;

 protected:
  void highlightBlock(const QString& text) override;

 private:
  const tavix::ColouredText* text_ = nullptr;
  std::array<QTextCharFormat, tavix::kCodeSlots> formats_;
};

#endif  // TAVIX_GUI_LISTHIGHLIGHTER_H_
