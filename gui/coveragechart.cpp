#include "coveragechart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPalette>
#include <QPen>

#include <QLegendMarker>
#include <QLineSeries>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cstdint>

#include "listcolours.h"
#include "results/report.h"

TCoverageChart::TCoverageChart(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("CoverageChart"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(240, 180);
  setprofile(tavix::ProfileData{});
}

QString TCoverageChart::thresholdlabel(const Threshold& threshold) {
  const QString percent = QString::number(threshold.percent, 'g', 6);
  return threshold.list > 0 ? tr("%1%: list %2").arg(percent).arg(threshold.list)
                            : tr("%1%: not reached").arg(percent);
}

void TCoverageChart::setprofile(const tavix::ProfileData& profile,
                                const std::vector<Threshold>& thresholds) {
  auto* chart = new QChart;
  // The chart follows the palette: its page, its text and its bars' colours.
  const QPalette& colours = palette();
  const bool dark = tavix::darkpalette(colours);
  chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
  chart->setBackgroundBrush(colours.color(QPalette::Base));
  chart->setBackgroundPen(QPen(colours.color(QPalette::Mid)));
  chart->setTitleBrush(colours.color(QPalette::Text));
  chart->legend()->setLabelColor(colours.color(QPalette::Text));
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setBackgroundRoundness(0);
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  QFont title = chart->titleFont();
  title.setBold(true);
  chart->setTitleFont(title);

  const int64_t total = profile.total.tokens;
  const int lists = static_cast<int>(profile.lists.size());
  auto share = [total](int64_t tokens) {
    return total == 0 ? 0.0 : 100.0 * static_cast<double>(tokens) / static_cast<double>(total);
  };

  auto* series = new QStackedBarSeries;
  series->setBarWidth(0.6);
  labels_.clear();
  int64_t covered = 0;
  for (int n = 1; n <= lists; ++n) {
    const int64_t tokens = profile.lists[static_cast<std::size_t>(n - 1)].tokens;
    covered += tokens;
    auto* set = new QBarSet(tavix::listname(n));
    for (int bar = 1; bar <= lists; ++bar) set->append(bar >= n ? share(tokens) : 0.0);
    series->append(set);
    const QString lists_text = n == 1 ? QStringLiteral("1") : QStringLiteral("1\u2013%1").arg(n);
    const QString percent =
        QString::fromStdString(tavix::percenttext(covered, total, 0));
    labels_ << QStringLiteral("%1: %2%").arg(lists_text, percent);
  }
  chart->addSeries(series);
  // Set once the series is in the chart, whose theme gives colours of its own.
  for (int n = 1; n <= lists; ++n) {
    QBarSet* set = series->barSets().at(n - 1);
    const QColor colour = tavix::listcolour(n, dark);
    set->setColor(colour);
    set->setBorderColor(dark ? colour.darker(130) : colour.lighter(130));
  }

  auto* axisx = new QBarCategoryAxis;
  QStringList shown;
  for (const QString& label : labels_) {
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    shown << QStringLiteral("<div align=\"center\">%1<br><b>%2</b></div>")
                 .arg(label.left(colon), label.mid(colon + 2));
  }
  axisx->append(shown.isEmpty() ? QStringList{tr("no base list")} : shown);
  axisx->setTitleText(tr("Base lists"));
  // The charts library cuts a rich-text label by the length of its markup:
  // the few labels of a usual run are shown whole (the table beside the
  // chart holds every figure in any case).
  axisx->setTruncateLabels(lists > 8);
  chart->addAxis(axisx, Qt::AlignBottom);
  series->attachAxis(axisx);

  auto* axisy = new QValueAxis;
  axisy->setRange(0, 100);
  axisy->setTickCount(6);
  axisy->setLabelFormat(QStringLiteral("%d%%"));
  axisy->setTitleText(tr("Running words"));
  chart->addAxis(axisy, Qt::AlignLeft);
  series->attachAxis(axisy);

  for (QAbstractAxis* axis : chart->axes()) {
    axis->setLabelsBrush(colours.color(QPalette::Text));
    axis->setTitleBrush(colours.color(QPalette::Text));
    axis->setLinePenColor(colours.color(QPalette::Mid));
    axis->setGridLineColor(colours.color(QPalette::Midlight));
  }

  // The thresholds: a dashed line across the bars in the colour of the axis
  // labels, its label beside the plot on the right.
  thresholdlabels_.clear();
  thresholdlevels_.clear();
  marks_.clear();
  QPen pen(axisy->labelsBrush().color(), 1.5, Qt::DashLine);
  int labelwidth = 0;
  for (const Threshold& threshold : thresholds) {
    const QString label = thresholdlabel(threshold);
    thresholdlabels_ << label;
    thresholdlevels_.push_back(std::clamp(threshold.percent, 0.0, 100.0));
    if (lists > 0) {
      auto* line = new QLineSeries;
      line->setName(label);
      line->setPen(pen);
      line->append(-0.5, thresholdlevels_.back());
      line->append(lists - 0.5, thresholdlevels_.back());
      chart->addSeries(line);
      line->attachAxis(axisx);
      line->attachAxis(axisy);
      for (QLegendMarker* marker : chart->legend()->markers(line)) marker->setVisible(false);
    }
    auto* mark = new QGraphicsSimpleTextItem(label, chart);
    mark->setBrush(axisy->labelsBrush());
    QFont font = axisy->labelsFont();
    font.setBold(threshold.list > 0);
    mark->setFont(font);
    marks_.push_back(mark);
    labelwidth = std::max(labelwidth, static_cast<int>(mark->boundingRect().width()));
  }
  if (labelwidth > 0) chart->setMargins(QMargins(4, 4, 8 + labelwidth, 4));
  connect(chart, &QChart::plotAreaChanged, this, &TCoverageChart::placethresholds);

  QChart* old = this->chart();
  setChart(chart);
  delete old;
  fitsize();
  placethresholds();
}

void TCoverageChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  fitsize();
}

void TCoverageChart::fitsize() {
  const bool roomy = width() >= 480 && height() >= 300;
  chart()->legend()->setVisible(roomy);
  for (QAbstractAxis* axis : chart()->axes()) axis->setTitleVisible(roomy);
  // A title the threshold labels leave too little room for is said shorter.
  const QString title = tr("Running words covered by the lists, cumulative");
  const QMargins margins = chart()->margins();
  const int room = width() - margins.left() - margins.right() - 8;
  chart()->setTitle(QFontMetrics(chart()->titleFont()).horizontalAdvance(title) <= room
                        ? title
                        : tr("Cumulative coverage"));
}

void TCoverageChart::placethresholds() {
  if (marks_.empty()) return;
  const QRectF plot = chart()->plotArea();
  // From the highest line down, each label centred on its line; labels that
  // would overlap form a block, stacked and centred on their lines as a
  // whole, so a label moves as little from its line as the others allow.
  std::vector<std::size_t> order(marks_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return thresholdlevels_[a] > thresholdlevels_[b];
  });
  struct Block {
    std::size_t first = 0;  // into order
    std::size_t count = 0;
    qreal height = 0;
    qreal sum = 0;  // of each label's top as its line would have it, less its place in the block
    qreal top() const { return sum / static_cast<qreal>(count); }
  };
  std::vector<Block> blocks;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t i = order[k];
    const qreal height = marks_[i]->boundingRect().height();
    const qreal line = plot.bottom() - plot.height() * thresholdlevels_[i] / 100.0;
    blocks.push_back({k, 1, height, line - height / 2});
    while (blocks.size() > 1) {
      Block& above = blocks[blocks.size() - 2];
      const Block& below = blocks.back();
      if (above.top() + above.height <= below.top()) break;
      // Each label of below moves down by above's height within the block.
      above.sum += below.sum - static_cast<qreal>(below.count) * above.height;
      above.count += below.count;
      above.height += below.height;
      blocks.pop_back();
    }
  }
  // Within the chart: a block that would rise above its top goes lower,
  // pushing those below it.
  qreal free = 0;
  for (const Block& block : blocks) {
    qreal top = std::max(block.top(), free);
    free = top + block.height;
    for (std::size_t k = block.first; k < block.first + block.count; ++k) {
      QGraphicsSimpleTextItem* mark = marks_[order[k]];
      mark->setPos(plot.right() + 6, top);
      top += mark->boundingRect().height();
    }
  }
}
