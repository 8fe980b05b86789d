// The bar chart of the Results view: how much of the running words of the
// texts base lists 1..n cover together, one bar for each n, each bar made of
// the shares of its lists in their colours.
#ifndef TAVIX_GUI_COVERAGECHART_H_
#define TAVIX_GUI_COVERAGECHART_H_

#include <QChartView>
#include <QStringList>

#include "results/profiledata.h"

class TCoverageChart final : public QChartView {
  Q_OBJECT

 public:
  explicit TCoverageChart(QWidget* parent = nullptr);

  // Draws the chart of profile: bar n (n = 1..lists) stacks the token shares
  // of lists 1..n; its label gives the lists and their share together.
  void setprofile(const tavix::ProfileData& profile);

  // The label of every bar, as shown: "1", "1-2", ... with the share.
  [[nodiscard]] QStringList barlabels() const { return labels_; }

 protected:
  // A small chart leaves out its legend and axis titles (the profile table
  // beside it shows the colours), so the bars keep their room.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitsize();

  QStringList labels_;
};

#endif  // TAVIX_GUI_COVERAGECHART_H_
