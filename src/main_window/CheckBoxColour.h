#pragma once
// The background colour of a check box, its own and not its parent's. Colours are given as the
// red, green and blue of the window's colour values: red while sampling is stopped, light green
// while it runs.
#include <QCheckBox>
#include <QColor>

inline const QColor kColourRed{255, 0, 0};
inline const QColor kColourCollecting{107, 250, 143};

void SetCheckBoxColour(QCheckBox* box, const QColor& colour);
QColor CheckBoxColour(const QCheckBox* box);
