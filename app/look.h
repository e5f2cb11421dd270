#pragma once

#include <QString>

// The program's own look on top of the widget style: a light grey-green palette and one
// application-wide style sheet (rounded, gradient-filled push buttons, bold titles).
namespace Look {

// Sets the palette and the style sheet on the application; called once at start-up.
void applyLook();

// The application style sheet.
QString styleSheet();

} // namespace Look
