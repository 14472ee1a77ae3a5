#include "EditorAdapter.h"
