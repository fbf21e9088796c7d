#include "rates_load_command.h"
