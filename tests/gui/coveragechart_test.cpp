// The coverage chart's threshold lines: a dashed line across the bars at
// each threshold, labelled beside the plot with the list that reaches it,
// the labels apart however close the thresholds are.
#include "coveragechart.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <algorithm>
#include <vector>

namespace tavix {
namespace {

// Lists of 900, 50 and 30 tokens, 20 in no list: 90%, 95% and 98% covered.
ProfileData profile() {
  ProfileData p;
  p.lists = {{900, 90, 9}, {50, 5, 5}, {30, 3, 3}};
  p.others = {20, 2, 0};
  p.total = {1000, 100, 17};
  return p;
}

std::vector<QGraphicsSimpleTextItem*> marks(const TCoverageChart& chart) {
  std::vector<QGraphicsSimpleTextItem*> found;
  for (QGraphicsItem* item : chart.chart()->childItems()) {
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) found.push_back(text);
  }
  return found;
}

TEST(CoverageChart, LabelsEachThresholdWithTheListThatReachesIt) {
  struct Case {
    TCoverageChart::Threshold threshold;
    const char* label;
  };
  const Case cases[] = {
      {{95, 2}, "95%: list 2"},
      {{98, 3}, "98%: list 3"},
      {{97.5, 3}, "97.5%: list 3"},
      {{99, 0}, "99%: not reached"},
      {{100, 0}, "100%: not reached"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TCoverageChart::thresholdlabel(c.threshold).toStdString(), c.label);
  }

  TCoverageChart chart;
  chart.resize(640, 400);
  chart.setprofile(profile(), {{95, 2}, {98, 3}, {99, 0}});
  EXPECT_EQ(chart.thresholdlabels(),
            QStringList({"95%: list 2", "98%: list 3", "99%: not reached"}));
  // A line per threshold at its height, from the first bar to the last.
  std::vector<double> heights;
  for (QAbstractSeries* series : chart.chart()->series()) {
    if (auto* line = qobject_cast<QLineSeries*>(series)) {
      ASSERT_EQ(line->count(), 2);
      EXPECT_EQ(line->at(0).y(), line->at(1).y());
      EXPECT_EQ(line->at(0).x(), -0.5);
      EXPECT_EQ(line->at(1).x(), 2.5);
      heights.push_back(line->at(0).y());
    }
  }
  EXPECT_EQ(heights, (std::vector<double>{95, 98, 99}));

  // Without thresholds, or drawn again, no line or label is left over.
  chart.setprofile(profile());
  EXPECT_TRUE(chart.thresholdlabels().isEmpty());
  EXPECT_TRUE(marks(chart).empty());
  EXPECT_EQ(chart.chart()->series().size(), 1);
}

TEST(CoverageChart, ThresholdLabelsStandBesideThePlotWithoutOverlapping) {
  for (const QSize size : {QSize(640, 400), QSize(300, 200)}) {
    SCOPED_TRACE(size.width());
    TCoverageChart chart;
    chart.resize(size);
    chart.show();
    chart.setprofile(profile(), {{95, 2}, {98, 3}, {99, 0}, {50, 1}});
    const QRectF plot = chart.chart()->plotArea();
    std::vector<QRectF> boxes;
    for (QGraphicsSimpleTextItem* mark : marks(chart)) {
      const QRectF box = mark->mapRectToParent(mark->boundingRect());
      EXPECT_GE(box.left(), plot.right());
      EXPECT_LE(box.right(), chart.chart()->size().width());
      EXPECT_GE(box.top(), 0);
      boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 4u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersects(boxes[j]));
    }
    // The title gives way to the labels in a narrow chart.
    EXPECT_EQ(chart.chart()->title(), size.width() > 600
                                          ? "Running words covered by the lists, cumulative"
                                          : "Cumulative coverage");
    // A label far from the others stands at the height of its line.
    const double fifty = plot.bottom() - plot.height() * 0.5;
    EXPECT_NEAR(boxes[3].center().y(), fifty, 1.0);
  }
}

}  // namespace
}  // namespace tavix
