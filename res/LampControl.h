#pragma once

#include "platform/ui/Resources.h"

// A lamp: a static picture of 24 x 19 dialog units that starts green.
platform::ControlTemplate lampControl(int id, int x, int y);
