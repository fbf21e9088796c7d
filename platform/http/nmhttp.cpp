#include "nmhttp.h"
