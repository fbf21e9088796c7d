#include "proxy_settings.h"
