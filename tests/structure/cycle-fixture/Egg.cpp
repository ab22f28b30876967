#include "Egg.h"

#include "Hen.h"
