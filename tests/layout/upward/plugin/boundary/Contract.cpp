// Fixture for the include-direction test: code in the contract, which holds
// headers only.
#include "boundary/IInterface.h"
