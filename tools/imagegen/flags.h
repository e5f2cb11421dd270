#pragma once

class QPainter;

// Small flags for the language lists, 20 by 15 units: abstract, recognisable at that size.
namespace Flags {

void britishStyle(QPainter &p);
void german(QPainter &p);

} // namespace Flags
