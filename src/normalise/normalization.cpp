#include "normalise/normalization.h"
