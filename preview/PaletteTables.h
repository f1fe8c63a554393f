#pragma once

// The emoticon palettes as the pickers insert them. The one place the markup model names where
// the tables live.
#include "resources/Palettes.h"
