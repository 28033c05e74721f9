#pragma once
// What a left-button drag in the chart's plot area does: draw a zoom rectangle or pan.
namespace chart {

enum class NavigateMode { nmZoom = 0, nmPan = 1 };

} // namespace chart
