#pragma once

#include <QPalette>
#include <QString>

// The program's own look on top of the widget style: a light grey-green palette and one
// application-wide style sheet (rounded, gradient-filled push buttons, bold titles).
namespace Look {

// Sets the palette and the style sheet on the application, for every widget class, so that a
// dark desktop colour scheme leaves nothing unreadable, and sets the palettes again after the
// desktop changes its theme; called once at start-up.
void applyLook();

// The program's palette: every role of every colour group set, starting from Fusion's light
// colours, with the program's own grey-green brushes on top.
QPalette lightPalette();

// The application style sheet.
QString styleSheet();

} // namespace Look
