/*
 * Shows the reports of a run. A stacked widget shows either a notice (when there are no reports)
 * or a results page with a results-file picker and five tabs. setreports() replaces every report
 * and the state that depends on them, builds the per-text tables, and calls showreport(0).
 * showreport() sets current_ and refills the profile table and chart, the Words list and the Text
 * file list. The Text page is built lazily: textshown_ marks whether it matches the current report
 * and file, and showtext() runs only while that tab is visible. EntryModel holds the entries of
 * the Words page, and a sort/filter proxy sits between it and the table.
 */
#include "resultsview.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "base/filenames.h"
#include "beyondtab.h"
#include "coveragechart.h"
#include "displaytext.h"
#include "entrymodel.h"
#include "figuremodel.h"
#include "listcolours.h"
#include "listhighlighter.h"
#include "results/report.h"
#include "run/runtables.h"
#include "textstab.h"

using tavix::kOtherCode;
using tavix::kStopCode;

namespace {

// The columns of the profile table, as in the results file.
enum ProfileColumn { kList, kTokens, kTokenShare, kTypes, kTypeShare, kFamilies, kProfileColumns };

// A name the core keeps as bytes of the file system, for the screen.
QString pathtext(const std::string& name) {
  // Turns the file system's bytes into a QString with Qt's local file name decoding.
  return QFile::decodeName(QByteArray::fromStdString(name));
}

QString number(int64_t value) { return QString::number(value); }

QString percent(int64_t value, int64_t total) {
  // The share of value in total, with no decimals.
  return QString::fromStdString(tavix::percenttext(value, total, 0));
}

// An entry of the Words page's list box: a list code.
int32_t listcode(const QComboBox* box) { return box->currentData().toInt(); }

}  // namespace

TResultsView::TResultsView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ResultsView"));
  createcontrols();
  placecontrols();
  connectcontrols();
  // An empty call leaves current_ at -1 and shows the notice page.
  setreports({});
}

TResultsView::~TResultsView() {
  // The text goes before the document: the highlighter leaves it first.
  highlighter_->setDocument(nullptr);
}

// --- Building the view ---

void TResultsView::createcontrols() {
  // Sets the object name and returns the widget, so a control can be named where it is made.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  stack_ = new QStackedWidget(this);
  Notice = new QLabel(stack_);
  Notice->setObjectName(QStringLiteral("Notice"));
  Notice->setAlignment(Qt::AlignCenter);
  Notice->setWordWrap(true);

  ResultsFiles = new QComboBox(this);
  named(ResultsFiles, "ResultsFiles");
  ResultsFiles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ResultsFiles->setMinimumContentsLength(24);
  OpenResults = new QPushButton(tr("Open Results File"), this);
  named(OpenResults, "OpenResults");
  OpenResults->setToolTip(tr("Opens the results file in the desktop's text editor"));
  OpenFolder = new QPushButton(tr("Open Folder"), this);
  named(OpenFolder, "OpenFolder");
  OpenFolder->setToolTip(tr("Opens the folder of the results file"));

  ResultsPages = new QTabWidget(this);
  named(ResultsPages, "ResultsPages");
  ResultsPages->setDocumentMode(true);

  // Profile: the table beside the chart.
  profilepage_ = new QWidget(this);
  // Six columns, one for each ProfileColumn before kProfileColumns.
  ProfileTable = new QTableWidget(0, kProfileColumns, profilepage_);
  named(ProfileTable, "ProfileTable");
  ProfileTable->setHorizontalHeaderLabels(
      {tr("List"), tr("Tokens"), tr("%"), tr("Types"), tr("%"), tr("Families")});
  ProfileTable->horizontalHeaderItem(kTokens)->setToolTip(tr("Running words"));
  ProfileTable->horizontalHeaderItem(kTypes)->setToolTip(tr("Different words"));
  ProfileTable->horizontalHeaderItem(kFamilies)->setToolTip(
      tr("Families with at least one word in the texts"));
  ProfileTable->horizontalHeaderItem(kTokenShare)->setToolTip(tr("Share of all running words"));
  ProfileTable->horizontalHeaderItem(kTypeShare)->setToolTip(tr("Share of all different words"));
  ProfileTable->verticalHeader()->hide();
  ProfileTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ProfileTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProfileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  ProfileTable->setAlternatingRowColors(true);
  ProfileTable->setWordWrap(false);
  // The table gets no horizontal scroll bar; showprofile() gives it a fixed width that fits all of
  // its columns.
  ProfileTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ProfileTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  ProfileTable->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  ProfileTable->horizontalHeader()->setStretchLastSection(true);
  // Each row is the height of the font plus 10 pixels.
  ProfileTable->verticalHeader()->setDefaultSectionSize(ProfileTable->fontMetrics().height() + 10);
  CoverageChart = new TCoverageChart(profilepage_);

  // Words: a list, its words or families, a filter.
  wordspage_ = new QWidget(this);
  WordList = new QComboBox(wordspage_);
  named(WordList, "WordList");
  WordKind = new QComboBox(wordspage_);
  named(WordKind, "WordKind");
  WordKind->addItem(tr("Words"));
  WordKind->addItem(tr("Families"));
  WordFilter = new QLineEdit(wordspage_);
  named(WordFilter, "WordFilter");
  WordFilter->setPlaceholderText(tr("Filter: part of a word, * and ? as wildcards"));
  WordFilter->setClearButtonEnabled(true);
  WordCount = new QLabel(wordspage_);
  named(WordCount, "WordCount");
  WordTable = new QTableView(wordspage_);
  named(WordTable, "WordTable");
  entries_ = new EntryModel(this);
  // The table shows the proxy: it sorts by EntryModel::sortrole and filters on column 0 (the word)
  // without regard to case.
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(entries_);
  sorted_->setSortRole(EntryModel::sortrole);
  sorted_->setFilterKeyColumn(0);
  sorted_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  WordTable->setModel(sorted_);
  WordTable->setSortingEnabled(true);
  readonlytable(WordTable);

  // Text: one input file in the colours of its words' lists.
  textpage_ = new QWidget(this);
  TextFiles = new QComboBox(textpage_);
  named(TextFiles, "TextFiles");
  TextFiles->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  TextFiles->setMinimumContentsLength(24);
  TextLegend = new QLabel(textpage_);
  named(TextLegend, "TextLegend");
  TextLegend->setWordWrap(true);
  TextLegend->setTextFormat(Qt::RichText);
  TextView = new QPlainTextEdit(textpage_);
  named(TextView, "TextView");
  TextView->setReadOnly(true);
  TextView->setUndoRedoEnabled(false);
  TextView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont reading = TextView->font();
  reading.setPointSizeF(reading.pointSizeF() * 1.15);
  TextView->setFont(reading);
  TextView->document()->setDocumentMargin(8);
  // The highlighter stays on this document; settext() gives it the coloured text or takes it away.
  highlighter_ = new ListHighlighter(TextView->document());

  // Texts: a row per text; Beyond level: the words to teach first.
  textspage_ = new TTextsTab(this);
  beyondpage_ = new TBeyondTab(this);
  // Passes the Beyond page's savedwords signal on as this view's told signal.
  connect(beyondpage_, &TBeyondTab::savedwords, this, &TResultsView::told);
}

void TResultsView::placecontrols() {
  auto* head = new QHBoxLayout;
  head->setContentsMargins(0, 0, 0, 0);
  auto* fileslabel = new QLabel(tr("&Results file:"), this);
  fileslabel->setBuddy(ResultsFiles);
  head->addWidget(fileslabel);
  head->addWidget(ResultsFiles);
  head->addStretch(1);
  head->addWidget(OpenResults);
  head->addWidget(OpenFolder);

  auto* profile = new QHBoxLayout(profilepage_);
  profile->setContentsMargins(0, 4, 0, 0);
  profile->addWidget(ProfileTable, 0, Qt::AlignTop);
  profile->addWidget(CoverageChart, 1);

  auto* choose = new QHBoxLayout;
  auto* listlabel = new QLabel(tr("&List:"), wordspage_);
  listlabel->setBuddy(WordList);
  choose->addWidget(listlabel);
  choose->addWidget(WordList);
  choose->addWidget(WordKind);
  choose->addWidget(WordFilter, 1);
  choose->addWidget(WordCount);
  auto* words = new QVBoxLayout(wordspage_);
  words->setContentsMargins(0, 4, 0, 0);
  words->addLayout(choose);
  words->addWidget(WordTable, 1);

  auto* pick = new QHBoxLayout;
  auto* textlabel = new QLabel(tr("&Text:"), textpage_);
  textlabel->setBuddy(TextFiles);
  pick->addWidget(textlabel);
  pick->addWidget(TextFiles);
  pick->addStretch(1);
  auto* text = new QVBoxLayout(textpage_);
  text->setContentsMargins(0, 4, 0, 0);
  text->addLayout(pick);
  text->addWidget(TextLegend);
  text->addWidget(TextView, 1);

  ResultsPages->addTab(profilepage_, tr("Profile"));
  ResultsPages->addTab(wordspage_, tr("Words"));
  ResultsPages->addTab(textpage_, tr("Text"));
  ResultsPages->addTab(textspage_, tr("Texts"));
  ResultsPages->addTab(beyondpage_, tr("Beyond level"));

  auto* results = new QWidget(stack_);
  auto* column = new QVBoxLayout(results);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(head);
  column->addWidget(ResultsPages, 1);
  stack_->addWidget(Notice);
  stack_->addWidget(results);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->addWidget(stack_);
}

void TResultsView::connectcontrols() {
  // setreports() and showreport() block this combo box while they change it, so a change here
  // comes from the user.
  connect(ResultsFiles, &QComboBox::currentIndexChanged, this, &TResultsView::showreport);
  connect(OpenResults, &QPushButton::clicked, this, &TResultsView::OpenResultsClick);
  connect(OpenFolder, &QPushButton::clicked, this, &TResultsView::OpenFolderClick);
  connect(WordList, &QComboBox::currentIndexChanged, this, &TResultsView::showwords);
  connect(WordKind, &QComboBox::currentIndexChanged, this, &TResultsView::showwords);
  connect(WordFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    // A wildcard filter: * and ? act as wildcards, e.g. "run*" keeps every word that begins with
    // "run".
    sorted_->setFilterWildcard(text);
    showcount();
  });
  connect(TextFiles, &QComboBox::currentIndexChanged, this, [this] {
    // A new file makes the Text page stale; it is drawn now only if that tab is shown, otherwise
    // when the tab is next opened.
    textshown_ = false;
    if (ResultsPages->currentWidget() == textpage_) showtext();
  });
  connect(ResultsPages, &QTabWidget::currentChanged, this, [this] {
    if (ResultsPages->currentWidget() == textpage_ && !textshown_) showtext();
  });
}

// --- Showing the reports ---

void TResultsView::setreports(std::vector<tavix::RunReport> reports,
                              const tavix::FigureOptions& options) {
  // The highlighter lets go of text_ before text_ is freed, so it never holds a pointer to a freed
  // text.
  TextView->clear();
  highlighter_->settext(nullptr);
  text_.reset();
  textshown_ = false;
  current_ = -1;
  // The Beyond page is cleared before reports_ is replaced, because setrun() gives it a pointer to
  // reports_.
  beyondpage_->clear();
  textspage_->clear();
  reports_ = std::move(reports);
  options_ = options;
  // Contexts are always off for these tables and figures.
  options_.contexts = false;
  tables_ = {};
  if (!reports_.empty()) {
    // Without the contexts no text is read again; the lists are, for the
    // families of the words.
    try {
      // If building the tables fails, the Texts tab shows the error; the other tabs still show the
      // run.
      tables_ = tavix::maketables(reports_, options_);
      textspage_->settables(tables_);
    } catch (const std::exception& error) {
      tables_ = {};
      textspage_->showfailure(tavix::displaytext(error.what()));
    }
    beyondpage_->setrun(&reports_, options_);
  }
  {
    // Refilling with signals blocked avoids a showreport() call for each item added; showreport(0)
    // is called once at the end.
    const QSignalBlocker block(ResultsFiles);
    ResultsFiles->clear();
    for (const tavix::RunReport& report : reports_) {
      const QString path = pathtext(report.resultsname);
      ResultsFiles->addItem(QFileInfo(path).fileName());
      ResultsFiles->setItemData(ResultsFiles->count() - 1, QFileInfo(path).absoluteFilePath(),
                                Qt::ToolTipRole);
    }
  }
  // With no reports, current_ is -1 and shownreport() returns null, so the buttons and pages do
  // nothing.
  if (reports_.empty()) {
    Notice->setText(
        tr("The results of a run are shown here once it has written its "
           "results file.\nList the texts, name the results file and press "
           "Process Files."));
    stack_->setCurrentWidget(Notice);
    return;
  }
  // Index 1 is the results page; placecontrols() adds the notice first and the results page
  // second.
  stack_->setCurrentIndex(1);
  // The Profile tab is chosen before showreport(), so the Text page is not built here.
  ResultsPages->setCurrentWidget(profilepage_);
  showreport(0);
}

const tavix::RunReport* TResultsView::shownreport() const {
  if (current_ < 0 || current_ >= reportcount()) return nullptr;
  return &reports_[static_cast<std::size_t>(current_)];
}

void TResultsView::showreport(int index) {
  // An index outside reports_ is ignored and the shown report stays as it was.
  if (index < 0 || index >= reportcount()) return;
  current_ = index;
  if (ResultsFiles->currentIndex() != index) {
    // Keeps the combo box in line with current_ without calling this method again.
    const QSignalBlocker block(ResultsFiles);
    ResultsFiles->setCurrentIndex(index);
  }
  const tavix::RunReport& report = *shownreport();
  showprofile();
  fillwordlists();
  {
    const QSignalBlocker block(TextFiles);
    TextFiles->clear();
    for (std::size_t f = 0; f < report.files.size(); ++f) {
      const QString path = pathtext(report.files[f]);
      // Items are numbered from 1, e.g. "F1  story.txt"; item f's tooltip is the path of files[f].
      TextFiles->addItem(QStringLiteral("F%1  %2").arg(f + 1).arg(QFileInfo(path).fileName()));
      TextFiles->setItemData(static_cast<int>(f), path, Qt::ToolTipRole);
    }
  }
  textshown_ = false;
  if (ResultsPages->currentWidget() == textpage_) showtext();
}

void TResultsView::showprofile() {
  const tavix::ProfileData& p = shownreport()->profile;
  const int lists = static_cast<int>(p.lists.size());
  // One row per list, then "other", then the total; e.g. 3 lists give 5 rows: lists 1 to 3 in rows
  // 0 to 2, other in row 3, total in row 4.
  ProfileTable->setRowCount(lists + 2);
  auto cell = [this](int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(column == kList ? (Qt::AlignLeft | Qt::AlignVCenter)
                                           : (Qt::AlignRight | Qt::AlignVCenter));
    ProfileTable->setItem(row, column, item);
    return item;
  };
  auto row = [&](int r, int32_t code, const tavix::ProfileRow& figures, const QString& families) {
    QTableWidgetItem* name = cell(r, kList, tavix::listname(code));
    name->setIcon(tavix::listicon(code));
    // Only codes up to kMaxLists get their list file's name as a tooltip.
    if (code <= tavix::kMaxLists) {
      name->setToolTip(pathtext(tavix::listfilename(code)));
    }
    cell(r, kTokens, number(figures.tokens));
    cell(r, kTokenShare, percent(figures.tokens, p.total.tokens));
    cell(r, kTypes, number(figures.types));
    cell(r, kTypeShare, percent(figures.types, p.total.types));
    cell(r, kFamilies, families);
  };
  for (int n = 1; n <= lists; ++n) {
    const tavix::ProfileRow& figures = p.lists[static_cast<std::size_t>(n - 1)];
    row(n - 1, n, figures, number(figures.families));
  }
  // The other row has no family count, so its last cell is empty.
  row(lists, kOtherCode, p.others, QString());
  QFont bold = ProfileTable->font();
  bold.setBold(true);
  // The total row leaves both % cells empty.
  const QString totalcells[] = {tr("Total"), number(p.total.tokens),
                                QString(),   number(p.total.types),
                                QString(),   number(p.total.families)};
  for (int c = 0; c < kProfileColumns; ++c) cell(lists + 1, c, totalcells[c])->setFont(bold);
  ProfileTable->resizeColumnsToContents();
  // As wide as its columns (and a scroll bar when the rows need one), never
  // cut; the chart takes the rest.
  const int width = ProfileTable->horizontalHeader()->length() + 2 * ProfileTable->frameWidth() +
                    ProfileTable->verticalScrollBar()->sizeHint().width();
  ProfileTable->setFixedWidth(width);
  std::vector<TCoverageChart::Threshold> thresholds;
  // The chart is marked where the coverage reaches each threshold of options_, counting the known
  // lists.
  const tavix::Coverage coverage = tavix::computecoverage(p, options_.thresholds, options_.known);
  for (const tavix::ThresholdReach& reach : coverage.reach) {
    thresholds.push_back({reach.percent, reach.list});
  }
  CoverageChart->setprofile(p, thresholds);
}

void TResultsView::fillwordlists() {
  const tavix::RunReport& report = *shownreport();
  const tavix::ProfileData& p = report.profile;
  bool stopped = false;
  for (const auto* entries : {&p.types, &p.families}) {
    // The stop list gets an entry only when some word or family of the report belongs to it.
    for (const tavix::ProfileEntry& e : *entries) stopped = stopped || e.list == kStopCode;
  }
  const QSignalBlocker block(WordList);
  WordList->clear();
  auto add = [this](int32_t code, const QString& text) {
    // Each entry holds its list code as item data, which listcode() reads back.
    WordList->addItem(tavix::listicon(code), text, code);
  };
  for (int n = 1; n <= static_cast<int>(p.lists.size()); ++n) {
    add(n, QStringLiteral("%1 (%2)").arg(tavix::listname(n), pathtext(tavix::listfilename(n))));
  }
  add(kOtherCode, tavix::listname(kOtherCode));
  if (stopped) add(kStopCode, tavix::listname(kStopCode));
  // The order of the results file to start with.
  const tavix::RunSettings& s = report.settings;
  // 1 means frequency, descending; -1 means range, whose column is known only once the model is
  // filled; 0 means the word, ascending.
  const int column = s.sortbyfreq ? 1 : (s.sortbyrange ? -1 : 0);
  // showwords() runs first, so the model has the new entries and rangecolumn() returns the new
  // layout's column before the sort is set.
  showwords();
  if (column == 0) {
    WordTable->sortByColumn(0, Qt::AscendingOrder);
  } else {
    WordTable->sortByColumn(column > 0 ? column : entries_->rangecolumn(), Qt::DescendingOrder);
  }
}

void TResultsView::showwords() {
  const tavix::RunReport* report = shownreport();
  if (report == nullptr) return;
  const int32_t code = listcode(WordList);
  // The words in no list have no families.
  const bool families = code != kOtherCode && WordKind->currentIndex() == 1;
  WordKind->setEnabled(code != kOtherCode);
  QStringList files;
  for (const std::string& f : report->files) files << pathtext(f);
  const tavix::ProfileData& p = report->profile;
  // The table keeps its order when it changes between words and families:
  // the column of the same figure (frequency, range or file) sorts it.
  int sortcolumn = sorted_->sortColumn();
  const Qt::SortOrder order = sorted_->sortOrder();
  const int oldfirst = entries_->firstfilecolumn();
  const int oldrange = entries_->rangecolumn();
  entries_->setentries(families ? &p.families : &p.types, code, families, files);
  if (sortcolumn >= oldfirst) {
    sortcolumn += entries_->firstfilecolumn() - oldfirst;
  } else if (sortcolumn == oldrange) {
    sortcolumn = entries_->rangecolumn();
  } else if (sortcolumn > 1) {
    sortcolumn = 1;  // the headword's own frequency: the frequency of words
  }
  QHeaderView* header = WordTable->horizontalHeader();
  // Range is shown right after the word, then the frequencies; the model
  // keeps its columns.
  for (int c = 0; c < header->count(); ++c) header->moveSection(header->visualIndex(c), c);
  header->moveSection(header->visualIndex(entries_->rangecolumn()), 1);
  header->setSectionResizeMode(QHeaderView::Interactive);
  WordTable->resizeColumnsToContents();
  // The word column is at least as wide as 18 M characters.
  const int wordwidth = WordTable->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('M')));
  WordTable->setColumnWidth(0, std::max(WordTable->columnWidth(0), wordwidth));
  // Skips sorting when the column is -1 or past the new model's last column.
  if (sortcolumn >= 0 && sortcolumn < entries_->columnCount()) {
    WordTable->sortByColumn(sortcolumn, order);
  }
  showcount();
}

void TResultsView::showcount() {
  const int all = entries_->rowCount();
  const int shown = sorted_->rowCount();
  // A first file column of 4 is taken to mean that families are shown.
  const bool families = entries_->firstfilecolumn() == 4;
  const QString what = families ? tr("families") : tr("words");
  // E.g. "120 words", or "30 of 120 words" while the filter hides some rows.
  WordCount->setText(shown == all ? QStringLiteral("%1 %2").arg(all).arg(what)
                                  : tr("%1 of %2 %3").arg(shown).arg(all).arg(what));
}

void TResultsView::showtext() {
  // The flag is set first, so a text that fails to load is not loaded again each time the tab is
  // opened.
  textshown_ = true;
  TextView->clear();
  highlighter_->settext(nullptr);
  text_.reset();
  const tavix::RunReport* report = shownreport();
  const int file = TextFiles->currentIndex();
  // Without a report or a chosen file the page stays empty.
  if (report == nullptr || file < 0) return;
  const QString name = pathtext(report->files[static_cast<std::size_t>(file)]);
  try {
    text_ = std::make_unique<tavix::ColouredText>(
        tavix::colourfile(*report, static_cast<std::size_t>(file)));
  } catch (const std::exception& error) {
    // The error is shown in the legend, in the other list's colour.
    TextLegend->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                            .arg(tavix::listcolour(kOtherCode).name(),
                                 tavix::displaytext(error.what()).toHtmlEscaped()));
    return;
  }
  if (text_->wordperfect) {
    TextLegend->setText(
        tr("%1 is a Word Perfect file; the run skipped it.").arg(name.toHtmlEscaped()));
    return;
  }
  // The legend: every list of the run with the words of this text in it.
  int64_t all = 0;
  // tokens is indexed by list code; all is the total over every code.
  for (int64_t n : text_->tokens) all += n;
  QStringList parts;
  auto part = [&](int32_t code) {
    const int64_t n = text_->tokens[static_cast<std::size_t>(code)];
    const QColor colour = tavix::listcolour(code);
    const QString swatch =
        colour.isValid()
            ? QStringLiteral("<span style=\"color:%1\">&#9632;</span>").arg(colour.name())
            : QStringLiteral("<u>&nbsp;&nbsp;</u>");
    // The cue besides colour that marks the list's words in the text.
    const QString cue = tavix::listcue(code);
    parts << QStringLiteral(
                 "<span style=\"white-space:nowrap\">%1&nbsp;<span style=\"color:%2\">%3</span>"
                 "%6&nbsp;%4&nbsp;(%5%)</span>")
                 .arg(swatch, colour.isValid() ? colour.name() : QStringLiteral("inherit"),
                      tavix::listname(code).toHtmlEscaped(), number(n),
                      percent(static_cast<int32_t>(n), static_cast<int32_t>(all)),
                      cue.isEmpty() ? QString()
                                    : QStringLiteral(" <small>[%1]</small>").arg(cue.toHtmlEscaped()));
  };
  for (int n = 1; n <= static_cast<int>(report->profile.lists.size()); ++n) part(n);
  part(kOtherCode);
  // The stop list and code 0 appear in the legend only when this text has words in them.
  if (text_->tokens[kStopCode] > 0) part(kStopCode);
  if (text_->tokens[0] > 0) part(0);
  TextLegend->setText(tr("%1 running words:").arg(all) + QStringLiteral(" &nbsp; ") +
                      parts.join(QStringLiteral(" &nbsp; ")));

  QString shown;
  std::vector<int32_t> at;
  for (std::size_t i = 0; i < text_->lines.size(); ++i) {
    if (i > 0) shown += QLatin1Char('\n');
    // With no raw bytes, each line is shown by ansitext() and the spans are kept as they are.
    if (text_->raw.empty()) {
      shown += tavix::ansitext(text_->lines[i]);
      continue;
    }
    // A UTF-8 text shows every character of the file; its spans move from
    // the bytes of the line as read to the characters shown.
    shown += tavix::utf8line(text_->raw[i], text_->lines[i], at);
    for (std::size_t s = text_->firstspan[i]; s < text_->firstspan[i + 1]; ++s) {
      tavix::WordSpan& span = text_->spans[s];
      // The end is looked up before offset is overwritten, because the lookup needs the byte
      // offset. The spans are changed in place, which is why text_ is rebuilt on every call.
      const int32_t end = at[static_cast<std::size_t>(span.offset + span.length)];
      span.offset = at[static_cast<std::size_t>(span.offset)];
      span.length = end - span.offset;
    }
  }
  // The highlighter gets the new spans before the text is set, so the document's first
  // highlighting already uses them.
  highlighter_->settext(text_.get());
  TextView->setPlainText(shown);
}

tavix::BeyondChoice TResultsView::beyondchoice() const { return beyondpage_->choice(); }

void TResultsView::OpenResultsClick() {
  if (const tavix::RunReport* report = shownreport()) {
    openurl(QFileInfo(pathtext(report->resultsname)).absoluteFilePath());
  }
}

void TResultsView::OpenFolderClick() {
  if (const tavix::RunReport* report = shownreport()) {
    openurl(QFileInfo(pathtext(report->resultsname)).absolutePath());
  }
}

void TResultsView::openurl(const QString& path) {
  // A warning names the path when the desktop finds no application to open it.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    QMessageBox::warning(this, tr("Tavix"),
                         tr("No application of the desktop could open %1.").arg(path));
  }
}
