#pragma once
// The forms are laid out for Tahoma, which Linux desktops rarely have. Where it is missing,
// fontconfig picks a much wider face and captions run into each other; a face of Arial's widths
// (Liberation Sans, then Nimbus Sans) fits the layout far better, so the forms switch to it.
#include <QString>

class QWidget;

namespace platform {

// The family to draw a requested family with: the family itself when installed, else the first
// installed fallback for it, else the family unchanged (fontconfig then picks).
QString AvailableFamily(const QString& family);

// Replaces the family of every widget under root (root included) whose font asks for a missing
// family by AvailableFamily; sizes and styles stay.
void UseAvailableFonts(QWidget* root);

} // namespace platform
