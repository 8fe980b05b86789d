/*
 * Builds the Beyond level page: a spin box for level N, a count label, print and save buttons, and
 * a sorted table of the words in none of lists 1..N. setrun stores the reports and sets the level
 * range. The first showEvent calls load, which reads every word of the run (level 0) with its
 * context on a RunThread. readended moves that result into all_, and showwords filters it into
 * shown_ by the chosen level, which the model points into. A new level only refilters all_; clear
 * must run before the reports or the shown words go, since the reader and the model hold pointers
 * into them.
 */
#include "beyondtab.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QApplication>
#include <QHBoxLayout>
#include <QSortFilterProxyModel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "base/fileops.h"
#include "base/filenames.h"
#include "base/limits.h"
#include "displaytext.h"
#include "export/export.h"
#include "figuremodel.h"
#include "listcolours.h"
#include "run/runtables.h"
#include "runthread.h"
#include "savefile.h"

namespace {

// Column indexes of the table. kContext is the last one, so kContext + 1 is the column count and
// the stretched last section is the context.
enum BeyondColumn { kWord, kList, kFreq, kRange, kText, kLine, kContext };

// File names are decoded with QFile::decodeName, the decoding Qt uses for file names on this
// system.
QString pathtext(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// The list of a word beyond the level: its name, or "none".
QString listtext(int32_t list) {
  return list == tavix::kOtherCode ? TBeyondTab::tr("none") : tavix::listname(list);
}

// "1", "1–2", ...: lists 1..n.
QString listsrange(int n) {
  // For n = 3 this gives "1–3" with an en dash; for n = 1 it gives "1" alone.
  return n == 1 ? QStringLiteral("1") : QStringLiteral("1\u2013%1").arg(n);
}

// context as HTML with word (upper case) in bold where it stands as a word.
QString markedcontext(const QString& context, const QString& word) {
  // The lookbehind and lookahead forbid a letter or digit on either side. For the word "cat", the
  // line "Cats and a cat" marks the second "cat" and not "Cats". Only the first match is bolded,
  // and the word is escaped so that its characters match literally.
  const QRegularExpression at(
      QStringLiteral("(?<![\\p{L}\\p{N}])%1(?![\\p{L}\\p{N}])")
          .arg(QRegularExpression::escape(word)),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch found = at.match(context);
  // With no match, for example when the word occurs only inside a longer word, the whole line is
  // escaped and nothing is bold.
  if (!found.hasMatch()) return context.toHtmlEscaped();
  // Each part is escaped on its own, so the <b> tags stay markup while any < or & in the line
  // stays text.
  return context.left(found.capturedStart()).toHtmlEscaped() + QStringLiteral("<b>") +
         found.captured().toHtmlEscaped() + QStringLiteral("</b>") +
         context.mid(found.capturedEnd()).toHtmlEscaped();
}

// Where word stands as a word in context (case aside): start and length;
// start -1 when it does not.
std::pair<int, int> wordat(const QString& context, const QString& word) {
  // Uses the same pattern as markedcontext, so the table and the web page mark the same
  // occurrence. Start and length are counted in UTF-16 units of the QString.
  const QRegularExpression at(
      QStringLiteral("(?<![\\p{L}\\p{N}])%1(?![\\p{L}\\p{N}])")
          .arg(QRegularExpression::escape(word)),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch found = at.match(context);
  if (!found.hasMatch()) return {-1, 0};
  return {static_cast<int>(found.capturedStart()), static_cast<int>(found.capturedLength())};
}

// The context column: the word in bold in the middle of the cell, as much
// of the line on each side as the cell holds.
class ContextDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString context = cell.text;
    // The word comes from column 0 of the same row, read through the index's own model.
    const QString word = index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    const auto [start, length] = wordat(context, word);
    // With no match, the default painting draws the line plain, like any other cell.
    if (start < 0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The text is cleared so that drawControl paints only the background, selection and focus. The
    // text is then drawn by hand below.
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    // The style's text rectangle, narrowed by 2 px on each side.
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                           .adjusted(2, 0, -2, 0);
    QFont bold = cell.font;
    bold.setBold(true);
    painter->save();
    painter->setFont(bold);
    const QFontMetrics strong = painter->fontMetrics();
    painter->setFont(cell.font);
    const QFontMetrics plain = painter->fontMetrics();
    const QString middle = context.mid(start, length);
    // The word gets two pixels beyond its bold advance, capped at the room, so a word wider than
    // the cell gets the whole room.
    const int wordwidth = std::min(strong.horizontalAdvance(middle) + 2, room.width());
    // The word centred, unless the line before it is shorter than the room.
    const int beforewidth = plain.horizontalAdvance(context.left(start));
    // Example: with a room of 300 px and a word of 60 px, the centred start is 120. If the text
    // before the word is only 50 px, the word starts at 50 instead, leaving no gap on the left of
    // a short line.
    const int left = room.left() + std::min(beforewidth, (room.width() - wordwidth) / 2);
    const QRect wordrect(left, room.top(), wordwidth, room.height());
    const QRect beforerect(room.left(), room.top(), left - room.left(), room.height());
    // The width from wordrect.right() to room.right() covers exactly the pixels from
    // wordrect.right() + 1 to room.right(), inclusive.
    const QRect afterrect(wordrect.right() + 1, room.top(), room.right() - wordrect.right(),
                          room.height());
    // The pen follows the selection, so the hand-drawn text takes the highlighted text colour on a
    // selected row.
    painter->setPen(cell.palette.color(cell.state & QStyle::State_Selected
                                           ? QPalette::HighlightedText
                                           : QPalette::Text));
    // Clipping keeps the bold word and the elided parts inside the text room.
    painter->setClipRect(room);
    // The text before the word is right-aligned and elided on its left, so the part next to the
    // word stays visible. The text after the word is elided on its right.
    painter->drawText(beforerect, Qt::AlignRight | Qt::AlignVCenter,
                      plain.elidedText(context.left(start), Qt::ElideLeft, beforerect.width()));
    painter->drawText(afterrect, Qt::AlignLeft | Qt::AlignVCenter,
                      plain.elidedText(context.mid(start + length), Qt::ElideRight,
                                       afterrect.width()));
    painter->setFont(bold);
    painter->drawText(wordrect, Qt::AlignLeft | Qt::AlignVCenter, middle);
    // restore undoes the font, pen and clip that were set above.
    painter->restore();
  }
};

}  // namespace

// The words beyond the level as a table, each cell made when it is shown:
// a run may have tens of thousands of them.
class BeyondModel final : public QAbstractTableModel {
 public:
  explicit BeyondModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Shows words (kept by the caller until the next call), files naming
  // their texts.
  void setwords(const std::vector<tavix::BeyondWord>* words, const std::vector<std::string>& files) {
    // The reset brackets the pointer swap, so views and the proxy drop their rows before words_
    // changes.
    beginResetModel();
    words_ = words;
    paths_.clear();
    names_.clear();
    for (const std::string& file : files) {
      // paths_ and names_ are indexed by BeyondWord::file: paths_ holds the full path for the
      // tooltip, names_ the bare file name for the cell.
      paths_ << pathtext(file);
      names_ << QFileInfo(paths_.back()).fileName();
    }
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // The table is flat: a valid parent has no children, and there are no rows until words are
    // set.
    return parent.isValid() || words_ == nullptr ? 0 : static_cast<int>(words_->size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kContext + 1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || words_ == nullptr) return {};
    const tavix::BeyondWord& w = (*words_)[static_cast<std::size_t>(index.row())];
    // A file index outside the files given, -1 for example, leaves the Text and Line cells empty.
    const bool found = w.file >= 0 && w.file < names_.size();
    const int c = index.column();
    switch (role) {
      case Qt::DisplayRole:
        switch (c) {
          case kWord: return tavix::ansitext(w.word);
          case kList: return listtext(w.list);
          case kFreq: return w.freq;
          case kRange: return w.range;
          case kText: return found ? names_[w.file] : QString();
          case kLine: return found ? QVariant::fromValue<qint64>(w.line) : QVariant();
          default: return tavix::ansitext(w.context);
        }
      case FigureModel::sortrole:
        switch (c) {
          // Word sorts by row, so ascending word order is the order of the words vector itself.
          case kWord: return index.row();  // word order
          case kList: return w.list;
          case kFreq: return w.freq;
          case kRange: return w.range;
          case kText: return w.file;
          case kLine: return QVariant::fromValue<qint64>(w.line);
          default: return tavix::ansitext(w.context);
        }
      case Qt::ToolTipRole:
        if (c == kText && found) return paths_[w.file];
        if (c == kContext) return tavix::ansitext(w.context);
        return {};
      case Qt::TextAlignmentRole:
        // The number columns (Frequency, Range, Line) are right-aligned, the others left-aligned.
        return c == kFreq || c == kRange || c == kLine
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) {
      return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
      // The headings follow the order of BeyondColumn.
      const QString headings[] = {TBeyondTab::tr("Word"),  TBeyondTab::tr("List"),
                                  TBeyondTab::tr("Frequency"), TBeyondTab::tr("Range"),
                                  TBeyondTab::tr("Text"),  TBeyondTab::tr("Line"),
                                  TBeyondTab::tr("Context")};
      // A section outside 0..kContext gets no heading.
      return section >= 0 && section <= kContext ? headings[section] : QVariant();
    }
    if (role == Qt::ToolTipRole) {
      switch (section) {
        case kList: return TBeyondTab::tr("The list of the word, or none");
        case kFreq: return TBeyondTab::tr("Occurrences in all texts");
        case kRange: return TBeyondTab::tr("Texts it occurs in");
        case kText: return TBeyondTab::tr("The text of its first occurrence");
        case kLine: return TBeyondTab::tr("The line of its first occurrence");
        case kContext: return TBeyondTab::tr("The line of its first occurrence, about the word");
        default: return {};
      }
    }
    return {};
  }

 // Whether row l comes before row r when column is sorted ascending, as
  // the sort role orders them, read from the words without a QVariant
  // each: tens of thousands of words sort at once.
  bool less(int l, int r, int column) const {
    // l and r are source rows, since the proxy passes the rows of its source indexes. Each column
    // must order the same way as the sort role does in data.
    const tavix::BeyondWord& a = (*words_)[static_cast<std::size_t>(l)];
    const tavix::BeyondWord& b = (*words_)[static_cast<std::size_t>(r)];
    switch (column) {
      // kWord compares the rows themselves, matching index.row() in the sort role.
      case kWord: return l < r;
      case kList: return a.list < b.list;
      case kFreq: return a.freq < b.freq;
      case kRange: return a.range < b.range;
      case kText: return a.file < b.file;
      case kLine: return a.line < b.line;
      // The context is compared as converted QStrings, as in the sort role, so each comparison
      // converts two strings.
      default: return tavix::ansitext(a.context) < tavix::ansitext(b.context);
    }
  }

 private:
  // Not owned: it points at the tab's shown_.beyond, or is null.
  const std::vector<tavix::BeyondWord>* words_ = nullptr;
  QStringList paths_;
  QStringList names_;
};

// The words sorted by a column, straight from the words (see less).
class BeyondSortModel final : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    // The cast holds because the tab gives this proxy a BeyondModel as its source. left.column()
    // is the sort column for both indexes.
    return static_cast<const BeyondModel*>(sourceModel())
        ->less(left.row(), right.row(), left.column());
  }
};

TBeyondTab::TBeyondTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BeyondPage"));
  BeyondLevel = new QSpinBox(this);
  BeyondLevel->setObjectName(QStringLiteral("BeyondLevel"));
  BeyondLevel->setToolTip(tr("The words in none of lists 1 to this one are shown"));
  BeyondCount = new QLabel(this);
  BeyondCount->setObjectName(QStringLiteral("BeyondCount"));
  BeyondCount->setTextFormat(Qt::RichText);
  PrintWords = new QPushButton(tr("&Print..."), this);
  PrintWords->setObjectName(QStringLiteral("PrintWords"));
  PrintWords->setToolTip(tr("Prints the words with their contexts"));
  SaveWords = new QPushButton(tr("Sa&ve..."), this);
  SaveWords->setObjectName(QStringLiteral("SaveWords"));
  SaveWords->setToolTip(tr("Saves the words as CSV or as a web page to hand out"));
  BeyondTable = new QTableView(this);
  BeyondTable->setObjectName(QStringLiteral("BeyondTable"));
  // The table shows the proxy, so a row in view maps through sorted_ to a row of words_.
  words_ = new BeyondModel(this);
  sorted_ = new BeyondSortModel(this);
  sorted_->setSourceModel(words_);
  BeyondTable->setModel(sorted_);
  BeyondTable->setSortingEnabled(true);
  // The table starts sorted by Word ascending, which is the words' own order.
  BeyondTable->sortByColumn(kWord, Qt::AscendingOrder);
  readonlytable(BeyondTable);
  BeyondTable->horizontalHeader()->setStretchLastSection(true);
  // Only the context column gets the custom painting. The delegate's parent is the table.
  BeyondTable->setItemDelegateForColumn(kContext, new ContextDelegate(BeyondTable));

  auto* head = new QHBoxLayout;
  auto* levellabel = new QLabel(tr("Words in none of lists 1 &to"), this);
  levellabel->setBuddy(BeyondLevel);
  head->addWidget(levellabel);
  head->addWidget(BeyondLevel);
  head->addSpacing(12);
  head->addWidget(BeyondCount, 1);
  head->addWidget(PrintWords);
  head->addWidget(SaveWords);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 0);
  column->addLayout(head);
  column->addWidget(BeyondTable, 1);

  // A new level refilters only once the reading has ended. Before that, readended shows whatever
  // level is chosen when the reading finishes.
  connect(BeyondLevel, &QSpinBox::valueChanged, this, [this] {
    if (loaded()) showwords();
  });
  connect(PrintWords, &QPushButton::clicked, this, &TBeyondTab::PrintWordsClick);
  connect(SaveWords, &QPushButton::clicked, this, &TBeyondTab::SaveWordsClick);
  // Puts the page in its empty state: level range 0..0, no count, buttons off.
  clear();
}

// The reader's thread is waited for before read_ and readfailure_, which its lambda writes, are
// destroyed.
TBeyondTab::~TBeyondTab() { stopreading(); }

void TBeyondTab::stopreading() {
  if (reader_ == nullptr) return;
  // The reader is disconnected first, so ended is not delivered to this object and readended never
  // runs for a stopped reading.
  disconnect(reader_.get(), nullptr, this, nullptr);
  reader_.reset();  // waits for the thread
  // Whatever the stopped thread read is dropped after reset has waited for it.
  read_ = {};
  readfailure_.clear();
}

void TBeyondTab::clear() {
  stopreading();  // before the reports it reads go
  words_->setwords(nullptr, {});  // before the words it shows go
  reports_ = nullptr;
  loaded_ = false;
  failure_.clear();
  // all_ and shown_ are emptied only after the model has let go of shown_.
  all_ = {};
  shown_ = {};
  // The signal is blocked so that the range change emits no valueChanged.
  const QSignalBlocker block(BeyondLevel);
  BeyondLevel->setRange(0, 0);
  BeyondCount->clear();
  PrintWords->setEnabled(false);
  SaveWords->setEnabled(false);
}

void TBeyondTab::setrun(const std::vector<tavix::RunReport>* reports,
                        const tavix::FigureOptions& options) {
  clear();
  reports_ = reports;
  options_ = options;
  int lists = 0;
  if (reports_ != nullptr && !reports_->empty()) {
    // The number of lists is read from the first report's profile only.
    lists = static_cast<int>(reports_->front().profile.lists.size());
  }
  const QSignalBlocker block(BeyondLevel);
  // With no lists the range is 0..0; otherwise it is 1..lists, so level 0 (every word) cannot be
  // chosen in the spin box.
  BeyondLevel->setRange(std::min(lists, 1), lists);
  BeyondLevel->setValue(lists);
}

int TBeyondTab::level() const { return BeyondLevel->value(); }

tavix::BeyondChoice TBeyondTab::choice() const {
  tavix::BeyondChoice chosen;
  chosen.level = level();
  // Before the reading ends, or after it fails, only the level is filled in and the order stays
  // empty.
  if (!loaded() || !failure_.isEmpty()) return chosen;
  const int rows = sorted_->rowCount();
  chosen.order.reserve(static_cast<std::size_t>(rows));
  // Each row in view is mapped back to its index in shown_.beyond, which gives the export the
  // order the page shows.
  for (int r = 0; r < rows; ++r) chosen.order.push_back(sorted_->mapToSource(sorted_->index(r, 0)).row());
  return chosen;
}

void TBeyondTab::setlevel(int level) { BeyondLevel->setValue(level); }

void TBeyondTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Reading starts at the first show, not at setrun, so the texts are not read here for a run
  // whose page is never opened.
  load();
}

void TBeyondTab::load() {
  // loaded_ is set before the thread starts, so a second show does not start another reading.
  // loaded() stays false while reader_ exists.
  if (loaded_ || reports_ == nullptr || reports_->empty()) return;
  loaded_ = true;
  // Every word of the run with its context: beyond level 0. The reports
  // stay as they are until the reading ends (clear waits for it).
  tavix::FigureOptions options = options_;
  options.beyondlevel = 0;
  options.contexts = true;
  reader_ = std::make_unique<RunThread>(
      [this, options, reports = reports_] {
        try {
          read_ = tavix::maketables(*reports, options);
        } catch (const std::exception& error) {
          readfailure_ = tavix::displaytext(error.what());
          // On failure read_ is emptied, so no partial tables are shown.
          read_ = {};
        }
      },
      this);
  // readended runs when the thread emits ended.
  connect(reader_.get(), &RunThread::ended, this, &TBeyondTab::readended);
  BeyondCount->setText(tr("Reading the texts for the contexts..."));
  reader_->start();
}

void TBeyondTab::readended() {
  // The thread has ended; it is waited for and dropped once this returns.
  all_ = std::move(read_);
  read_ = {};
  failure_ = readfailure_;
  readfailure_.clear();
  // release hands the RunThread to deleteLater and leaves reader_ null, so loaded() is already
  // true when showwords runs.
  reader_.release()->deleteLater();
  showwords();
}

void TBeyondTab::showwords() {
  const int n = level();
  words_->setwords(nullptr, {});  // before the words it shows change
  shown_ = {};
  shown_.numlists = all_.numlists;
  shown_.files = all_.files;
  shown_.beyondlevel = n;
  for (const tavix::BeyondWord& word : all_.beyond) {
    // A word is kept when it is in no list, or in a list above n up to kMaxLists. For example,
    // with n = 2 the words of lists 3 and above stay and those of lists 1 and 2 go.
    if (word.list == tavix::kOtherCode || (word.list > n && word.list <= tavix::kMaxLists)) {
      shown_.beyond.push_back(word);
    }
  }

  // The model reads shown_.beyond through a pointer and gets its own copy of the file names.
  words_->setwords(&shown_.beyond, shown_.files);
  // The widths from the rows in view and a few hundred more, not from all.
  BeyondTable->horizontalHeader()->setResizeContentsPrecision(200);
  BeyondTable->resizeColumnsToContents();

  if (!failure_.isEmpty()) {
    // The failure is shown in red and escaped, since the label shows rich text.
    BeyondCount->setText(QStringLiteral("<span style=\"color:#c62828\">%1</span>")
                             .arg(failure_.toHtmlEscaped()));
  } else {
    const int count = static_cast<int>(shown_.beyond.size());
    BeyondCount->setText(count == 1 ? tr("1 word") : tr("%1 words").arg(count));
  }
  // Both buttons stay disabled after a failure.
  PrintWords->setEnabled(failure_.isEmpty());
  SaveWords->setEnabled(failure_.isEmpty());
}

QString TBeyondTab::pagehtml() const {
  // The page uses shown_.beyondlevel, the level the table was last filtered with.
  const int n = shown_.beyondlevel;
  const QString title =
      n == 0 ? tr("Words of the texts") : tr("Words beyond list %1").arg(tavix::listname(n));
  QStringList texts;
  for (const std::string& file : shown_.files) {
    texts << QFileInfo(pathtext(file)).fileName().toHtmlEscaped();
  }
  QStringList lists;
  // Lists 1..n are named by their files. Level 0 gives no lists and no Level line.
  for (int list = 1; list <= n; ++list) {
    lists << pathtext(tavix::listfilename(list)).toHtmlEscaped();
  }
  QString page;
  page += QStringLiteral(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
      "<style>\n"
      "body { font-family: sans-serif; margin: 2em; color: #000; background: #fff; }\n"
      "h1 { font-size: 1.5em; margin-bottom: 0.2em; }\n"
      "p { margin: 0.3em 0; }\n"
      "table { border-collapse: collapse; margin-top: 1em; width: 100%; }\n"
      "th, td { border: 1px solid #999; padding: 0.25em 0.5em; text-align: left; "
      "vertical-align: top; }\n"
      "th { background: #eee; }\n"
      "td.n { text-align: right; }\n"
      "thead { display: table-header-group; }\n"
      "tr { page-break-inside: avoid; }\n"
      "</style>\n</head>\n<body>\n<h1>%1</h1>\n")
              .arg(title.toHtmlEscaped());
  // The label is "Text:" or "Texts:" by count, followed by the file names only, each escaped.
  page += QStringLiteral("<p><b>%1</b> %2</p>\n")
              .arg(texts.size() == 1 ? tr("Text:") : tr("Texts:"), texts.join(QStringLiteral(", ")));
  if (n > 0) {
    page += QStringLiteral("<p><b>%1</b> %2</p>\n")
                .arg(tr("Level:"),
                     tr("lists %1 (%2); the words below are in none of them.")
                         .arg(listsrange(n), lists.join(QStringLiteral(", "))));
  }
  const int count = static_cast<int>(shown_.beyond.size());
  page += QStringLiteral("<p>%1</p>\n").arg(count == 1 ? tr("1 word.") : tr("%1 words.").arg(count));
  // The Text and Line columns of the table are left out of the page.
  page += QStringLiteral(
              "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<thead><tr><th>%1</th>"
              "<th>%2</th><th>%3</th><th>%4</th><th>%5</th></tr></thead>\n<tbody>\n")
              .arg(tr("Word"), tr("List"), tr("Frequency"), tr("Range"), tr("Context"));
  for (const tavix::BeyondWord& w : shown_.beyond) {
    const QString word = tavix::ansitext(w.word);
    // The word and its list are escaped here. The context is escaped inside markedcontext, with
    // only the word in bold.
    page += QStringLiteral(
                "<tr><td>%1</td><td>%2</td><td class=\"n\" align=\"right\">%3</td>"
                "<td class=\"n\" align=\"right\">%4</td><td>%5</td></tr>\n")
                .arg(word.toHtmlEscaped(), listtext(w.list).toHtmlEscaped())
                .arg(w.freq)
                .arg(w.range)
                .arg(markedcontext(tavix::ansitext(w.context), word));
  }
  // The footer carries the date the page was made, in ISO form.
  page += QStringLiteral("</tbody>\n</table>\n<p><small>%1</small></p>\n</body>\n</html>\n")
              .arg(tr("Made with Tavix on %1.")
                       .arg(QDate::currentDate().toString(Qt::ISODate))
                       .toHtmlEscaped());
  return page;
}

std::string TBeyondTab::csvtext() const {
  // Writes the words with the export's CSV table writer, using default ExportMethods under the
  // name "beyond".
  return tavix::csvtable(shown_, tavix::ExportMethods{}, "beyond");
}

QString TBeyondTab::save(const QString& name) {
  // Only the suffix chooses the format, case aside: "Words.HTM" is a web page and "words.txt" is
  // refused.
  const QString suffix = QFileInfo(name).suffix().toLower();
  const bool csv = suffix == QLatin1String("csv");
  if (!csv && suffix != QLatin1String("html") && suffix != QLatin1String("htm")) {
    return tr("%1 names neither a CSV file (.csv) nor a web page (.html).").arg(name);
  }
  const std::string file = tavix::localname(name);
  if (reports_ != nullptr) {
    // Each file of the run returned by protectedfiles is compared with samefile, and a match
    // refuses the save.
    for (const std::string& mine : tavix::protectedfiles(*reports_, std::string())) {
      if (tavix::samefile(file, mine)) {
        return tr("%1 is a file of the run (a text, a list or a results file); the words were "
                  "not saved over it.")
            .arg(name);
      }
    }
  }
  try {
    // Each format is written as one whole string. The page is converted to UTF-8, which matches
    // its meta charset.
    tavix::savewhole(file, csv ? csvtext() : pagehtml().toStdString());
  } catch (const std::exception& error) {
    // A file error is returned as text, not thrown, for the caller to show.
    return tavix::messagetext(error.what());
  }
  return {};
}

void TBeyondTab::print(QPrinter& printer) const {
  QTextDocument page;
  // The page is laid out by QTextDocument and printed from that layout.
  page.setHtml(pagehtml());
  page.print(&printer);
}

void TBeyondTab::PrintWordsClick() {
  QPrinter printer(QPrinter::HighResolution);
  // A PDF gets the page's title, and a file name of its own beside the
  // results file, not the folder's name.
  const int n = shown_.beyondlevel;
  const QString title =
      n == 0 ? tr("Words of the texts") : tr("Words beyond list %1").arg(tavix::listname(n));
  printer.setDocName(title);
  // The default PDF name is the results file's base name plus "-beyond-N.pdf" in its folder. For
  // example, results.txt at level 3 gives results-beyond-3.pdf.
  if (reports_ != nullptr && !reports_->empty()) {
    const QFileInfo results(pathtext(reports_->front().resultsname));
    printer.setOutputFileName(QDir(results.absolutePath())
                                  .filePath(results.completeBaseName() +
                                            QStringLiteral("-beyond-%1.pdf").arg(n)));
  }
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(tr("Print the words"));
  if (dialog.exec() != QDialog::Accepted) return;
  // The page is laid out for the printer: some seconds for thousands of words.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  print(printer);
  QGuiApplication::restoreOverrideCursor();
}

void TBeyondTab::SaveWordsClick() {
  const QString csvfilter = tr("CSV files (*.csv)");
  const QString htmlfilter = tr("Web pages (*.html *.htm)");
  QString filter = htmlfilter;
  QString folder;
  if (reports_ != nullptr && !reports_->empty()) {
    folder = QFileInfo(pathtext(reports_->front().resultsname)).absolutePath();
  }
  // The question about a file replaced comes once the extension is added.
  QString name = QFileDialog::getSaveFileName(
      this, tr("Save the words"), folder, htmlfilter + QStringLiteral(";;") + csvfilter, &filter,
      QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  if (name.isEmpty()) return;
  // A name without an extension takes one from the chosen filter: "words" with the CSV filter
  // becomes "words.csv", and with any other filter "words.html".
  if (QFileInfo(name).suffix().isEmpty()) {
    name += filter == csvfilter ? QStringLiteral(".csv") : QStringLiteral(".html");
  }
  // An empty question means nothing would be replaced. Otherwise anything but Ok stops the save.
  if (const QString question = tavix::replacequestion({tavix::localname(name)});
      !question.isEmpty() &&
      QMessageBox::question(this, tr("Confirm"), question, QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Cancel) != QMessageBox::Ok) {
    return;
  }
  const QString failure = save(name);
  if (failure.isEmpty()) {
    const QFileInfo saved(name);
    // A success reports the full path and its folder. A failure passes its reason and no folder.
    emit savedwords(true, tr("Saved the words to %1").arg(saved.absoluteFilePath()),
                    saved.absolutePath());
  } else {
    emit savedwords(false, failure, QString());
  }
}
