#include "services/SaveData.h"
