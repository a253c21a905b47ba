#include "Misc/ITransaction.h"

ITransaction* GUndo = nullptr;
