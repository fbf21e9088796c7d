#include "month_calendar.h"
