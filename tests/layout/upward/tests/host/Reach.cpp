// Fixture for the include-direction test: a host test reaching into tags/.
#include "tags/TagBase.h"
