#pragma once

// The common set of Core headers that most source files start from.

// Language layer: types, assertions, strings, containers, smart pointers, delegates, logging.
#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"
#include "Templates/Tuple.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include "Misc/Optional.h"
#include "Misc/CString.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/Set.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"
#include "UObject/NameTypes.h"
#include "Internationalization/Text.h"
#include "Delegates/Delegate.h"
#include "Logging/LogMacros.h"
#include "Misc/Guid.h"

// Platform layer: maths and colours. Time, paths, files and settings have their own headers, as in the engine.
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "Math/Box.h"
#include "Math/Color.h"
