#include "platform/EndWithParent.h"

// Nothing to set up: see the header.
void endWithParent() {}
