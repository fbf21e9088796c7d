#include "daily_rates_document.h"
