#include "units/WeatherObj.h"
