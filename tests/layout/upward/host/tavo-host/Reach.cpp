// Fixture for the include-direction test: the panel host program reaching past
// the contract into the system-variables protocol.
#include "sysvars/Catalogue.h"
#include "catalogue/CatalogueRows.h"
