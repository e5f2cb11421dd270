#include "rules/rizevavule.h"

RizevaVule::~RizevaVule() = default;
