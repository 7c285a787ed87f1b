#include "karv/utils/MessageData.h"
