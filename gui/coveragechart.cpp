#include "coveragechart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QPalette>
#include <QPen>
#include <QResizeEvent>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cstdint>

#include "listcolours.h"
#include "results/report.h"

TCoverageChart::TCoverageChart(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("CoverageChart"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(240, 180);
  setprofile(tavix::ProfileData{});
}

void TCoverageChart::setprofile(const tavix::ProfileData& profile) {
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
  chart->setTitle(tr("Running words covered by the lists, cumulative"));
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

  QChart* old = this->chart();
  setChart(chart);
  delete old;
  fitsize();
}

void TCoverageChart::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  fitsize();
}

void TCoverageChart::fitsize() {
  const bool roomy = width() >= 480 && height() >= 300;
  chart()->legend()->setVisible(roomy);
  for (QAbstractAxis* axis : chart()->axes()) axis->setTitleVisible(roomy);
}
