#include "Tchs.h"
