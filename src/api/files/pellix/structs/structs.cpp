#include "api/files/pellix/structs/structs.h"
