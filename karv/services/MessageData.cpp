#include "karv/services/MessageData.h"
