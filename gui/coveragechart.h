// The bar chart of the Results view: how much of the running words of the
// texts base lists 1..n cover together, one bar for each n, each bar made of
// the shares of its lists in their colours; a dashed line across the bars at
// each coverage threshold of the run, labelled with the list that reaches it.
#ifndef TAVIX_GUI_COVERAGECHART_H_
#define TAVIX_GUI_COVERAGECHART_H_

#include <QChartView>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "results/profiledata.h"

class QGraphicsSimpleTextItem;

class TCoverageChart final : public QChartView {
  Q_OBJECT

 public:
  // A coverage threshold in per cent of the running words, and the first
  // list n whose bar reaches it (0: no bar does).
  struct Threshold {
    double percent = 0;
    int32_t list = 0;
  };

  explicit TCoverageChart(QWidget* parent = nullptr);

  // Draws the chart of profile: bar n (n = 1..lists) stacks the token shares
  // of lists 1..n; its label gives the lists and their share together. Each
  // of thresholds is a line across the bars, labelled beside the chart.
  void setprofile(const tavix::ProfileData& profile,
                  const std::vector<Threshold>& thresholds = {});

  // The label of every bar, as shown: "1", "1-2", ... with the share.
  [[nodiscard]] QStringList barlabels() const { return labels_; }
  // The label of every threshold line, in the order given: "95%: list 3",
  // "98%: not reached".
  [[nodiscard]] QStringList thresholdlabels() const { return thresholdlabels_; }
  // The text of threshold's label.
  [[nodiscard]] static QString thresholdlabel(const Threshold& threshold);

 protected:
  // A small chart leaves out its legend and axis titles (the profile table
  // beside it shows the colours), so the bars keep their room.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitsize();
  // Puts the threshold labels beside the plot, each at the height of its
  // line and none over another.
  void placethresholds();

  QStringList labels_;
  QStringList thresholdlabels_;
  std::vector<double> thresholdlevels_;            // the percent of each label below
  std::vector<QGraphicsSimpleTextItem*> marks_;    // owned by the chart
};

#endif  // TAVIX_GUI_COVERAGECHART_H_
