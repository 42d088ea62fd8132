/*
 * Draws the monthly sales bars as inline SVG inside a <figure>. SeriesOf gathers each column's
 * written amounts by fiscal month. SalesChartFigure then fixes a value axis that spans zero, with
 * gridlines at a rounded step from NiceStep, and places the MonthLabels text and one bar per
 * series and month. Pixel positions come from the constants below, and amounts on the axis and in
 * the tooltips are written by ReadableAmount.
 */
#include "export/breakdown_chart.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "export/breakdown_document.h"
#include "link/figure_breakdown.h"

namespace suirei::exporting {
namespace {

constexpr int kWidth = 780, kHeight = 300;
// The plot area is 780−110−16 = 654 px wide and 300−16−34 = 250 px high. The left margin holds the
// axis amounts and the bottom one the month labels.
constexpr int kLeft = 110, kRight = 16, kTop = 16, kBottom = 34;
constexpr int kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
// Indexed by series position, so the first column is green and the second yellow, as the caption
// at the end says. At most two series exist, so the index stays in range.
constexpr const char* kColors[] = {"#3a6b4f", "#c9a227"};

struct TSeries {
  std::string caption;
  // Index 0 stays zero and unused, so that a fiscal month indexes its own slot.
  std::array<std::int64_t, 13> yen{};  // fiscal months 1 to 12
  bool any = false;
};

TSeries SeriesOf(const link::TFigureBreakdown& breakdown, const std::string& caption) {
  TSeries series{caption};
  for (const link::TBreakdownFigure& figure : breakdown.monthly)
    if (figure.caption == caption && figure.month >= 1 && figure.month <= 12) {
      series.yen[static_cast<std::size_t>(figure.month)] = figure.written;
      series.any = series.any || figure.written != 0;
    }
  return series;
}

// 1, 2 or 5 times a power of ten, at least `value`: tick steps a reader takes in at a glance.
std::int64_t NiceStep(std::int64_t value) {
  std::int64_t power = 1;
  while (power * 10 <= value && power <= INT64_MAX / 10) power *= 10;
  // Example: value 925,000 gives power 100,000, and the first factor that reaches it is 10, so the
  // step is 1,000,000.
  for (std::int64_t factor : {1, 2, 5, 10})
    if (power * factor >= value) return power * factor;
  return power * 10;
}

std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// The calendar month label of each fiscal month, also for months after the period.
std::array<std::string, 13> MonthLabels(const link::TFigureBreakdown& breakdown) {
  std::array<std::string, 13> labels;
  int firstMonth = 0;
  for (const link::TBreakdownFigure& figure : breakdown.monthly)
    if (figure.month == 1) firstMonth = std::atoi(figure.monthLabel.c_str());
  for (int m = 1; m <= 12; ++m)
    labels[static_cast<std::size_t>(m)] =
        firstMonth > 0 ? std::to_string((firstMonth + m - 2) % 12 + 1) + "月" : std::to_string(m);
  return labels;
}

}  // namespace

std::string SalesChartFigure(const link::TFigureBreakdown& breakdown) {
  // at throws std::out_of_range when there are fewer than two captions. The second series joins
  // only when one of its months is non-zero.
  std::vector<TSeries> series{SeriesOf(breakdown, breakdown.monthlyCaptions.at(0))};
  const TSeries second = SeriesOf(breakdown, breakdown.monthlyCaptions.at(1));
  if (second.any) series.push_back(second);

  // Both start at zero, so the axis spans zero even when every amount is positive or every one is
  // negative.
  std::int64_t high = 0, low = 0;
  for (const TSeries& s : series)
    for (std::int64_t yen : s.yen) high = std::max(high, yen), low = std::min(low, yen);
  // This aims at about four steps. Example: high 3,700,000 and low 0 give 925,000, so step
  // 1,000,000, top 4,000,000 and bottom 0, which is five gridlines.
  const std::int64_t step = NiceStep(std::max<std::int64_t>((high - low) / 4, 1));
  const std::int64_t top = (high + step - 1) / step * step;
  const std::int64_t bottom = low < 0 ? -((-low + step - 1) / step * step) : 0;
  // When every amount is zero, top and bottom are both 0, and a span of 1 keeps the division in y
  // defined.
  const double span = static_cast<double>(std::max<std::int64_t>(top - bottom, 1));
  // Maps an amount to a pixel row: top lands at 16 and bottom at 16+250 = 266.
  const auto y = [&](std::int64_t yen) {
    return kTop + kPlotHeight * static_cast<double>(top - yen) / span;
  };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
                    "\" height=\"" + std::to_string(kHeight) +
                    "\" role=\"img\" font-size=\"11\">\n";
  for (std::int64_t tick = bottom; tick <= top; tick += step) {
    svg += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kWidth - kRight) +
           "\" y1=\"" + Number(y(tick)) + "\" y2=\"" + Number(y(tick)) + "\" stroke=\"" +
           (tick == 0 ? "#666" : "#ddd") + "\"/>\n";
    // The +4 moves the baseline down so the 11 px label sits about level with its gridline.
    svg += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + Number(y(tick) + 4) +
           "\" text-anchor=\"end\">" + ReadableAmount(Money::FromYen(tick)) + "</text>\n";
    // With top equal to bottom, only the single line at zero is drawn.
    if (top == bottom) break;
  }
  const double slot = kPlotWidth / 12.0;
  // The bars of one month share 70% of the 54.5 px slot, leaving 15% on each side. Two series give
  // bars of about 19.1 px.
  const double barWidth = slot * 0.7 / static_cast<double>(series.size());
  const std::array<std::string, 13> labels = MonthLabels(breakdown);
  for (int m = 1; m <= 12; ++m) {
    const double left = kLeft + slot * (m - 1) + slot * 0.15;
    svg += "<text x=\"" + Number(kLeft + slot * (m - 0.5)) + "\" y=\"" +
           std::to_string(kHeight - kBottom + 18) + "\" text-anchor=\"middle\">" +
           labels[static_cast<std::size_t>(m)] + "</text>\n";
    // Months beyond monthCount keep their label but get no bar.
    if (m > breakdown.monthCount) continue;
    for (std::size_t i = 0; i < series.size(); ++i) {
      const std::int64_t yen = series[i].yen[static_cast<std::size_t>(m)];
      // A positive bar runs down from its amount to the zero line and a negative one down from
      // zero to its amount, so the height is never negative.
      const double from = y(std::max<std::int64_t>(yen, 0)), to = y(std::min<std::int64_t>(yen, 0));
      svg += "<rect x=\"" + Number(left + barWidth * static_cast<double>(i)) + "\" y=\"" +
             Number(from) + "\" width=\"" + Number(barWidth) + "\" height=\"" +
             Number(std::max(to - from, 0.0)) + "\" fill=\"" + kColors[i] + "\"><title>" +
             labels[static_cast<std::size_t>(m)] + " " + series[i].caption + ": " +
             ReadableAmount(Money::FromYen(yen)) + "円</title></rect>\n";
    }
  }
  svg += "</svg>\n";

  std::string caption = "月別の" + series[0].caption;
  // The colour words follow the order of kColors.
  if (series.size() > 1) caption += "（緑）と" + series[1].caption + "（黄）";
  return "<figure>\n" + svg + "<figcaption>" + caption + "（円）</figcaption>\n</figure>\n";
}

}  // namespace suirei::exporting
