#include "LogScanner.h"
