#include "daily_rates_request.h"
