#include "BibFile.h"
