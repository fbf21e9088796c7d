#include "string_grid.h"
