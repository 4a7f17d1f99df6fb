#include "gfx/bitmap32.h"
