#pragma once

// The undo transaction that object changes are recorded into (GUndo), as the editor's transaction
// buffer provides it while a transaction is open.

#include "CoreTypes.h"

class UObject;

/** A transaction that records objects before they change. */
class ITransaction
{
public:
	virtual ~ITransaction() = default;

	/** Records the object's current state, once per transaction (later calls keep the first record). */
	virtual void SaveObject(UObject* Object) = 0;
};

/** The transaction being recorded; null when none is open. Game thread only. */
extern CORE_API ITransaction* GUndo;
