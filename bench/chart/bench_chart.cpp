// The chart with a million points (about eleven days at one sample a second): the cost of a
// refresh after one added point, and of a full repaint at the stored layout's size, measured in
// the same run as QCustomPlot's own QCPGraph drawing the same points with the same look.
#include "chart/ChannelData.h"
#include "chart/ChartAxes.h"
#include "chart/view/ScopeChart.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kWidth = 835;
constexpr int kHeight = 280;

double SampleX(int i) {
  return i / 86400.0;
}
double SampleY(int i) {
  return 120 + 40 * std::sin(i / 5000.0) + static_cast<double>(i * 7919LL % 13) * 0.5;
}

void BM_RefreshAfterOnePoint(benchmark::State& state) {
  chart::ChannelData data;
  chart::ChartAxes axes;
  for (int i = 0; i < kPoints; ++i)
    data.AddXYPoint(SampleX(i), SampleY(i));
  data.Refresh(false);
  int i = kPoints;
  for (auto _ : state) {
    data.AddXYPoint(SampleX(i), SampleY(i));
    ++i;
    data.Refresh(false);
    axes.Recompute(data.Display());
  }
  benchmark::DoNotOptimize(axes.X());
}
BENCHMARK(BM_RefreshAfterOnePoint);

void BM_GetDrawXYData(benchmark::State& state) {
  chart::ChannelData data;
  for (int i = 0; i < kPoints; ++i)
    data.AddXYPoint(SampleX(i), SampleY(i));
  data.Refresh(false);
  std::vector<double> xs(kPoints), ys(kPoints);
  for (auto _ : state) {
    data.GetDrawXYData(xs.data(), ys.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GetDrawXYData)->Unit(benchmark::kMillisecond);

void BM_RepaintScopeChart(benchmark::State& state) {
  ScopeChart chart;
  chart.resize(kWidth, kHeight);
  chart.SetYAutoScalingSpaceBelow(0);
  for (int i = 0; i < kPoints; ++i)
    chart.Data().AddXYPoint(SampleX(i), SampleY(i));
  chart.RefreshTick();
  for (auto _ : state) {
    QImage picture = chart.RenderPicture();
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_RepaintScopeChart)->Unit(benchmark::kMillisecond);

// The baseline: a QCustomPlot dressed like the chart, with a QCPGraph (which requires X sorted)
// drawing lines and circles of size 3 with its own adaptive sampling.
void BM_RepaintQCPGraph(benchmark::State& state) {
  QCustomPlot plot;
  plot.resize(kWidth, kHeight);
  QFont titleFont = plot.font();
  titleFont.setPointSize(12);
  titleFont.setBold(true);
  plot.plotLayout()->insertRow(0);
  plot.plotLayout()->addElement(
      0, 0, new QCPTextElement(&plot, QStringLiteral("Laser Spot X Position by Time"), titleFont));
  plot.xAxis->setLabel(QStringLiteral("Time"));
  plot.yAxis->setLabel(QStringLiteral("Position (Pixels)"));
  plot.xAxis->ticker()->setTickCount(4);
  plot.axisRect()->setBackground(Qt::black);
  QCPGraph* graph = plot.addGraph();
  graph->setPen(QPen(QColor(255, 220, 0), 1));
  graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 3));
  QVector<double> xs(kPoints), ys(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    xs[i] = SampleX(i);
    ys[i] = SampleY(i);
  }
  graph->setData(xs, ys, true);
  plot.xAxis->setRange(xs.front(), xs.back());
  plot.yAxis->setRange(80, 180);
  for (auto _ : state) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
      QCPPainter painter(&picture);
      plot.toPainter(&painter, kWidth, kHeight);
    }
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_RepaintQCPGraph)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
