#pragma once

// FScopedTransaction: an undo step for the lifetime of a scope.

#include "CoreMinimal.h"

class UObject;

/**
 * Opens an editor transaction (or joins the one already open) for as long as it lives; the changes
 * recorded meanwhile undo as one step with the description of the outermost transaction.
 */
class UNREALED_API FScopedTransaction
{
public:
	// A transaction made and dropped in one statement records nothing: the compiler says so.
	[[nodiscard]] FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact = true);
	[[nodiscard]] FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
	                                 const bool bShouldActuallyTransact = true);
	~FScopedTransaction();
	FScopedTransaction(const FScopedTransaction&) = delete;
	FScopedTransaction& operator=(const FScopedTransaction&) = delete;

	/** Stops recording: what this scope recorded is dropped (the changes stay as they are). */
	void Cancel();
	/** Whether the transaction is open (not cancelled, and an editor was there to open it). */
	bool IsOutstanding() const { return Index != INDEX_NONE; }

private:
	void Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject,
	               bool bShouldActuallyTransact);

	int32 Index = INDEX_NONE;
};
