#include "game/flow/event_defines.h"
