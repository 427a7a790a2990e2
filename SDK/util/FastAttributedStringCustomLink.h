#pragma once
// The mention parser and the text model share one link record.
#include "SDK/text/FastAttributedStringCustomLink.h"
