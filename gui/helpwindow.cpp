/*
 * THelpWindow shows an HTML help file in a QTextBrowser, with a tree of its headings beside it and
 * a search bar below. showtopic drives each load: it finds the file through findhelpfile, loads or
 * reloads it, then calls makecontents before fittext, because fittext reads the width and
 * visibility that makecontents gives the tree. Missing or unreadable files are reported in the
 * browser, and unknown topics in the notice label above it. Each contents entry stores its
 * heading's document position, which showentry scrolls to. find searches from the browser's cursor
 * and colours the search box when nothing matches.
 */
#include "helpwindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>

THelpWindow::THelpWindow(QWidget* parent)
    : QDialog(parent), notice_(new QLabel(this)), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(tr("Tavix Help"));
  browser_->setObjectName(QStringLiteral("HelpText"));
  browser_->setOpenExternalLinks(true);
  notice_->setObjectName(QStringLiteral("HelpNotice"));
  notice_->setWordWrap(true);
  notice_->hide();

  contents_ = new QTreeWidget(this);
  contents_->setObjectName(QStringLiteral("HelpContents"));
  contents_->setHeaderLabel(tr("Contents"));
  contents_->setRootIsDecorated(false);
  connect(contents_, &QTreeWidget::itemClicked, this, &THelpWindow::showentry);
  connect(contents_, &QTreeWidget::itemActivated, this, &THelpWindow::showentry);

  // The search bar: hidden until Ctrl+F.
  findbar_ = new QWidget(this);
  findbar_->setObjectName(QStringLiteral("HelpFindBar"));
  auto* findlabel = new QLabel(tr("&Find:"), findbar_);
  findtext_ = new QLineEdit(findbar_);
  findtext_->setObjectName(QStringLiteral("HelpFind"));
  findtext_->setClearButtonEnabled(true);
  findlabel->setBuddy(findtext_);
  auto* next = new QPushButton(tr("&Next"), findbar_);
  auto* previous = new QPushButton(tr("&Previous"), findbar_);
  // Not auto-default, so focus on them does not make them the button that Enter presses.
  next->setAutoDefault(false);
  previous->setAutoDefault(false);
  auto* findrow = new QHBoxLayout(findbar_);
  findrow->setContentsMargins(0, 0, 0, 0);
  findrow->addWidget(findlabel);
  findrow->addWidget(findtext_, 1);
  findrow->addWidget(next);
  findrow->addWidget(previous);
  findbar_->hide();
  connect(findtext_, &QLineEdit::returnPressed, this, [this] { find(findtext_->text()); });
  connect(findtext_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // As it is typed: from the start of the present match.
    QTextCursor at = browser_->textCursor();
    // Collapsing to the start of the selection makes each typed letter search again from where the
    // present match began. Typing "ab" after "a" then grows the same match instead of skipping
    // past it.
    at.setPosition(at.selectionStart());
    browser_->setTextCursor(at);
    find(text);
  });
  connect(next, &QPushButton::clicked, this, [this] { find(findtext_->text()); });
  connect(previous, &QPushButton::clicked, this, [this] { find(findtext_->text(), true); });
  // The shortcuts belong to the dialog, so the platform's Find, Find Next and Find Previous keys
  // work from any of its widgets.
  auto* findkey = new QShortcut(QKeySequence::Find, this);
  connect(findkey, &QShortcut::activated, this, &THelpWindow::showfind);
  auto* nextkey = new QShortcut(QKeySequence::FindNext, this);
  connect(nextkey, &QShortcut::activated, this, [this] { find(findtext_->text()); });
  auto* previouskey = new QShortcut(QKeySequence::FindPrevious, this);
  connect(previouskey, &QShortcut::activated, this, [this] { find(findtext_->text(), true); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  // Enter in the search bar finds; only Escape and Close close.
  buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

  auto* split = new QSplitter(this);
  split->setObjectName(QStringLiteral("HelpSplit"));
  split->addWidget(contents_);
  split->addWidget(browser_);
  // The contents keep their width as the window grows and the text takes the extra room; neither
  // pane can be collapsed to nothing.
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notice_);
  layout->addWidget(split, 1);
  layout->addWidget(findbar_);
  layout->addWidget(buttons);
  setSizeGripEnabled(true);
  resize(760, 560);
}

void THelpWindow::showfind() {
  findbar_->show();
  findtext_->setFocus();
  findtext_->selectAll();
}

bool THelpWindow::find(const QString& text, bool backward) {
  if (text.isEmpty()) return false;
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  // The cursor and scroll position are kept so that a failed search can put the reader back where
  // they were.
  const QTextCursor before = browser_->textCursor();
  const int scrolled = browser_->verticalScrollBar()->value();
  bool found = browser_->find(text, flags);
  if (!found) {
    // Once round to the other end.
    QTextCursor end(browser_->document());
    // Forward wraps to the start, backward to the end, then one more search; a second miss means
    // the text is nowhere in the document.
    end.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(end);
    found = browser_->find(text, flags);
  }
  if (!found) {
    // Nothing found: the text stays where the reader was.
    browser_->setTextCursor(before);
    browser_->verticalScrollBar()->setValue(scrolled);
  }
  QPalette colours = findtext_->palette();
  // A miss gives the box a pink background with black text. A hit restores the dialog's own
  // colours, so the box always reflects the latest search.
  colours.setColor(QPalette::Base, found ? palette().color(QPalette::Base)
                                         : QColor(0xF4, 0xB4, 0xB4));
  colours.setColor(QPalette::Text, found ? palette().color(QPalette::Text) : QColor(Qt::black));
  findtext_->setPalette(colours);
  findtext_->setToolTip(found ? QString() : tr("Not found"));
  return found;
}

void THelpWindow::makecontents() {
  contents_->clear();
  // The last heading of each level: a heading goes under the nearest one
  // above its level.
  std::array<QTreeWidgetItem*, 4> last{};
  // Only levels 1 to 3 with visible text become entries; slot 0 of last is never set.
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level < 1 || level > 3 || block.text().trimmed().isEmpty()) continue;
    QTreeWidgetItem* parent = nullptr;
    // A heading goes under the nearest shallower heading still open. A level 3 right after a level
    // 1 goes under that level 1; with none above, it becomes top-level.
    for (int up = level - 1; up >= 1 && parent == nullptr; --up) parent = last[up];
    auto* item = parent == nullptr ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parent);
    last[level] = item;
    // Deeper slots are cleared so that a later deeper heading cannot attach to an entry from an
    // earlier section.
    for (int down = level + 1; down <= 3; ++down) last[down] = nullptr;
    item->setText(0, block.text().trimmed());
    // The block's character position in the document, read back by showentry.
    item->setData(0, Qt::UserRole, block.position());
    if (level == 1) {
      QFont bold = item->font(0);
      bold.setBold(true);
      item->setFont(0, bold);
    }
  }
  // Expanded to depth 1, so top-level entries and their children are open and level-3 entries are
  // visible.
  contents_->expandToDepth(1);
  contents_->resizeColumnToContents(0);
  const int widest = contents_->columnWidth(0) + 2 * contents_->indentation();
  // The tree fits its longest heading plus two indents and 24 pixels, but is never wider than 36
  // average characters. E.g. 200 + 2×20 + 24 = 264 against 36 × 7 = 252 gives 252.
  contents_->setMinimumWidth(std::min(widest + 24, fontMetrics().averageCharWidth() * 36));
  // With no headings the tree is hidden, and fittext then leaves no room for it.
  contents_->setHidden(contents_->topLevelItemCount() == 0);
}

QStringList THelpWindow::contents() const {
  QStringList lines;
  // std::function lets the lambda call itself on each child; the walk is depth first, so lines
  // come in document order.
  std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int depth) {
    lines << QString(2 * depth, QLatin1Char(' ')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i) add(item->child(i), depth + 1);
  };
  for (int i = 0; i < contents_->topLevelItemCount(); ++i) add(contents_->topLevelItem(i), 0);
  return lines;
}

void THelpWindow::showentry(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  QTextCursor at(browser_->document());
  at.setPosition(item->data(0, Qt::UserRole).toInt());
  // The heading at the top: to the end first, then back to it.
  browser_->moveCursor(QTextCursor::End);
  browser_->setTextCursor(at);
  browser_->ensureCursorVisible();
}

void THelpWindow::fittext() {
  const QScreen* s = screen();
  if (s == nullptr) return;
  const QRect area = s->availableGeometry();
  // The widest line of the text (a block of code) with the margins, the
  // contents beside it.
  QTextDocument* doc = browser_->document();
  // The document's ideal width plus both frame edges, the scroll bar and 8 pixels to spare.
  const int text = static_cast<int>(doc->idealWidth()) + 2 * browser_->frameWidth() +
                   browser_->verticalScrollBar()->sizeHint().width() + 8;
  const int side = contents_->isHidden() ? 0 : contents_->minimumWidth() + 12;
  const QMargins m = layout()->contentsMargins();
  // At most nine tenths of the screen's width; a 1920-pixel area caps it at 1728.
  const int width = std::min(side + text + m.left() + m.right(), area.width() * 9 / 10);
  // At least 560 pixels or four fifths of the height, whichever is more, but never over nine
  // tenths. On a 600-pixel area, max(560, 480) = 560 is cut to 540.
  const int height = std::min(std::max(560, area.height() * 4 / 5), area.height() * 9 / 10);
  // The frame the window system adds (none known before the first show:
  // room for a title bar is kept) stays on the screen too, with Close.
  QSize frame = frameGeometry().size() - geometry().size();
  if (!isVisible() || frame.isEmpty()) frame = frame.expandedTo(QSize(8, 40));
  // The width is at least 560 and the whole fits the area less the frame. The layout's minimum
  // size hint is applied last, so it wins over both.
  const QSize size = QSize(std::max(width, 560), height)
                         .boundedTo(area.size() - frame)
                         .expandedTo(minimumSizeHint());
  resize(size);
  // Centred on the window that opened it, or on the screen, and inside it.
  const QPoint centre =
      parentWidget() != nullptr ? parentWidget()->frameGeometry().center() : area.center();
  QRect outer(QPoint(), size + frame);
  outer.moveCenter(centre);
  // Keeps the frame's left edge inside the area. For a window wider than the area, the max stops
  // the upper bound falling below area.left(), so the window sits at the left edge. The top is
  // handled the same way.
  outer.moveLeft(std::clamp(outer.left(), area.left(),
                            std::max(area.left(), area.right() + 1 - outer.width())));
  outer.moveTop(std::clamp(outer.top(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - outer.height())));
  move(outer.topLeft());
}

QString THelpWindow::findhelpfile(const QString& helpfile) {
  return findhelpfile(helpfile, QCoreApplication::applicationDirPath());
}

QString THelpWindow::findhelpfile(const QString& helpfile, const QString& programdir) {
  const QDir folders[] = {QDir::current(), QDir(programdir),
                          QDir(QDir(programdir).filePath(QStringLiteral(TAVIX_DATA_RELDIR)))};
  for (const QDir& folder : folders) {
    const QFileInfo file(folder, helpfile);
    // isFile passes over a folder of the same name; the path returned is absolute and cleaned.
    if (file.isFile()) return QDir::cleanPath(file.absoluteFilePath());
  }
  // The program's own help is the user guide, installed as HTML in the data
  // folder's help/ (and put at the same place in the build tree).
  if (helpfile == QLatin1String("tavix.hlp")) {
    const QFileInfo guide(QDir(programdir).filePath(QStringLiteral(TAVIX_GUIDE_RELPATH)));
    if (guide.isFile()) return QDir::cleanPath(guide.absoluteFilePath());
  }
  return {};
}

void THelpWindow::showtopic(const QString& helpfile, const QString& topic) {
  notice_->clear();
  notice_->hide();
  const QString path = findhelpfile(helpfile);
  if (path.isEmpty()) {
    // Clearing the source keeps the previous page from staying on and makes shownfile empty; the
    // next load of any file then takes the setSource path.
    browser_->setSource(QUrl());
    if (helpfile == QLatin1String("tavix.hlp")) {
      // The program's help is the user guide: name the file a user can look for.
      const QString guide = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                .filePath(QStringLiteral(TAVIX_GUIDE_RELPATH)));
      browser_->setHtml(tr("<h3>Help is not available</h3><p>The user guide <b>%1</b> was not "
                           "found. It comes with the starter lists (the package "
                           "tavix-data).</p>")
                            .arg(guide.toHtmlEscaped()));
    } else {
      browser_->setHtml(tr("<h3>Help is not available</h3><p>The help file <b>%1</b> was not "
                           "found in the work folder, beside the program or in its data "
                           "folder.</p>")
                            .arg(helpfile.toHtmlEscaped()));
    }
    return;
  }
  // The file keeps the name of the old help format but holds HTML.
  const QUrl url = QUrl::fromLocalFile(path);
  if (browser_->source() == url) {
    browser_->reload();  // the file may have changed since
  } else {
    browser_->setSource(url, QTextDocument::HtmlResource);
  }
  // The contents and size are rebuilt after every load, since the file or its headings may differ
  // from the last call.
  makecontents();
  fittext();
  // A document that is empty after loading counts as unreadable and is replaced by a message page.
  if (browser_->document()->isEmpty()) {
    browser_->setSource(QUrl());
    browser_->setHtml(tr("<h3>Help is not available</h3><p>The help file <b>%1</b> could not "
                         "be read.</p>")
                          .arg(path.toHtmlEscaped()));
    return;
  }
  // For an unknown topic the file stays shown from its start, with the notice above it.
  if (!hasanchor(topic)) {
    notice_->setText(tr("The help file has no topic %1; its start is shown.").arg(topic));
    notice_->show();
    return;
  }
  browser_->scrollToAnchor(topic);
}

bool THelpWindow::hasanchor(const QString& name) const {
  // Every fragment of every block is checked, because an anchor name can sit on any run of text.
  for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    }
  }
  return false;
}

QString THelpWindow::shownfile() const {
  const QUrl url = browser_->source();
  // Only a local file counts; the message pages put in by setHtml leave the source empty.
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString THelpWindow::shownplaintext() const { return browser_->toPlainText(); }

QString THelpWindow::notice() const { return notice_->text(); }
