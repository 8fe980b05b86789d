// The file list: the lines the run reads, Open, and the lines added or
// deleted.
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "base/textutil.h"
#include "displaytext.h"
#include "mainscreen.h"
#include "runthread.h"

int Tmain_screen::filelinecount() const {
  if (onrunthread()) return static_cast<int>(runfiles_.size());
  const QTextDocument* doc = ListFiles->document();
  int count = doc->blockCount();
  if (doc->lastBlock().length() <= 1) --count;  // a trailing empty line is no line
  return count;
}

std::string Tmain_screen::fileline(int i) const {
  if (onrunthread()) return runfiles_.at(static_cast<std::size_t>(i));
  return tavix::localname(ListFiles->document()->findBlockByNumber(i).text());
}

void Tmain_screen::deletefileline(int i) {
  if (onrunthread()) runfiles_.erase(runfiles_.begin() + i);
  towindow([this, i] { removefileline(i); });
}

void Tmain_screen::Open1Click() {
  const QStringList names = askfiles(FileDialog::kOpen);
  for (auto it = names.crbegin(); it != names.crend(); ++it) appendfileline(*it);
}

void Tmain_screen::appendfileline(const QString& name) {
  QTextCursor cursor(ListFiles->document());
  cursor.movePosition(QTextCursor::End);
  if (cursor.block().length() > 1) cursor.insertBlock();
  cursor.insertText(name);
}

void Tmain_screen::removefileline(int i) {
  const QTextBlock block = ListFiles->document()->findBlockByNumber(i);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  if (block.next().isValid()) {
    // The line and its line end.
    cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
  } else if (block.previous().isValid()) {
    // The last line and the line end before it.
    cursor.setPosition(block.position() - 1);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  } else {
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
}
