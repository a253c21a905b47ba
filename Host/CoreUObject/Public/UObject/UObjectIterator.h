#pragma once

#include "UObject/ObjectIterator.h"
