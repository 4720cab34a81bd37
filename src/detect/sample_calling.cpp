#include "detect/sample_calling.h"
