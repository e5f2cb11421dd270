#pragma once

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class QWidget;

// Building blocks the rule pages share, so their rows look alike.
namespace Rules {

// A label for column 0 of a page's grid, its text aligned to the right.
QLabel *rightAlignedLabel(QWidget *page);
// A spin box of fixed size with the given range, starting at its minimum.
QSpinBox *fixedSpinBox(QWidget *page, int minimum, int maximum);
// Puts the label into column 0 and the field into column 1 of the row; the label becomes the
// field's buddy.
void addRow(QGridLayout *grid, int row, QLabel *label, QWidget *field);
// The "Start" and "End" pair side by side, "Start" checked, "End" taking the spare width.
QHBoxLayout *directionBox(QRadioButton *start, QRadioButton *end);

} // namespace Rules
