// The file list: the lines the run reads, Open, and the lines added or
// deleted.
#include <QByteArray>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "base/filenames.h"
#include "base/fileops.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "displaytext.h"
#include "mainscreen.h"
#include "runthread.h"

#include <exception>
#include <string>
#include <string_view>

// During a run the count comes from the copy of the list taken at the click, so the run never
// reads the widget. Otherwise it counts the document's blocks. A block of length 1 holds only its
// line end, so a last such block is not counted: "a\nb\n" has three blocks, the last empty, and
// gives 2, and an empty box gives 0.
int Tmain_screen::filelinecount() const {
  if (onrunthread()) return static_cast<int>(runfiles_.size());
  const QTextDocument* doc = ListFiles->document();
  int count = doc->blockCount();
  if (doc->lastBlock().length() <= 1) --count;  // a trailing empty line is no line
  return count;
}

std::string Tmain_screen::fileline(int i) const {
  // On the run's thread, at() throws for an index outside the copy. On the window's thread the
  // line's text is turned into the core's name form by localname.
  if (onrunthread()) return runfiles_.at(static_cast<std::size_t>(i));
  return tavix::localname(ListFiles->document()->findBlockByNumber(i).text());
}

void Tmain_screen::deletefileline(int i) {
  // The copy is erased at once so that the run's later counts and indexes agree with what it
  // deleted. The box loses the same line through towindow, which queues the change when it is
  // called from the run.
  if (onrunthread()) runfiles_.erase(runfiles_.begin() + i);
  towindow([this, i] { removefileline(i); });
}

void Tmain_screen::Open1Click() {
  const QStringList names = askfiles(FileDialog::kOpen);
  for (const QString& name : names) appendfileline(name);
}

void Tmain_screen::addfiles(const QStringList& names) {
  for (const QString& name : names) appendfileline(name);
}

void Tmain_screen::takefiles(const tavixgui::DroppedFiles& dropped) {
  for (const QString& name : dropped.files) appendfileline(name);
  // With nothing refused, one added file is named and several are counted. A drop that adds and
  // refuses nothing shows no message.
  if (dropped.refused.isEmpty()) {
    if (!dropped.files.isEmpty()) {
      telluser(TMessageBar::Kind::kInformation,
               dropped.files.size() == 1
                   ? tr("Added %1 to the files to process.").arg(dropped.files.front())
                   : tr("Added %n files to the files to process.", nullptr,
                        static_cast<int>(dropped.files.size())));
    }
    return;
  }
  QString text = tr("Not added (neither a file on this computer nor a folder with texts):\n%1")
                     .arg(dropped.refused.join(QLatin1Char('\n')));
  if (!dropped.files.isEmpty()) {
    text = tr("Added %n files to the files to process.", nullptr,
              static_cast<int>(dropped.files.size())) +
           QLatin1Char('\n') + text;
  }
  telluser(TMessageBar::Kind::kWarning, text);
}

void Tmain_screen::appendfileline(const QString& name) {
  QTextCursor cursor(ListFiles->document());
  cursor.movePosition(QTextCursor::End);
  // A new line is started only when the last line holds text, so a trailing empty line is filled:
  // "a\n" plus "b" gives "a\nb", with no blank line between.
  if (cursor.block().length() > 1) cursor.insertBlock();
  cursor.insertText(name);
}

void Tmain_screen::removefileline(int i) {
  const QTextBlock block = ListFiles->document()->findBlockByNumber(i);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // A block's length counts its line end, so the selections stop one short of it. The last line
  // takes the line end before it instead, so no empty line is left behind, and a lone line only
  // loses its text.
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

void Tmain_screen::PasteText1Click() {
  // Does nothing while a run is under way.
  if (run_ != nullptr) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) {
    telluser(TMessageBar::Kind::kWarning, tr("The clipboard holds no text to paste."));
    return;
  }
  QByteArray bytes = text.toUtf8();
  if (!bytes.endsWith('\n')) bytes += '\n';
  const std::string stamp = tavix::localname(
      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  // A new file in the work folder: another of that second gets a number.
  std::string name;
  try {
    tavix::TextWriter out;
    // Numbers from 1 up are tried until filekind finds no file of that name, and kCreateNew opens
    // it only as a new file. A write error goes to the error handler and adds nothing to the list.
    for (int n = 1;; ++n) {
      name = rs_.settings.progdir + tavix::pastedtextname(stamp, n);
      if (tavix::filekind(name) == tavix::FileKind::kNone) break;
    }
    out.open(name, tavix::TextWriter::Mode::kCreateNew);
    out.writeraw(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    out.close();
  } catch (const std::exception& error) {
    handleerror(error);
    return;
  }
  const QString shown = tavix::displaytext(name);
  appendfileline(shown);
  telluser(TMessageBar::Kind::kPositive,
           tr("Pasted text saved as %1 and added to the files to process").arg(shown),
           QFileInfo(shown).absolutePath());
}
