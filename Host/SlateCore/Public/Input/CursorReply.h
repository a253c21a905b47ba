#pragma once

// FCursorReply lives beside FReply.
#include "Input/Reply.h"
