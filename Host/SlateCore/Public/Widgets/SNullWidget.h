#pragma once

// SNullWidget::NullWidget is declared with the slots that hold it.
#include "Layout/Children.h"
#include "Widgets/SWidget.h"
