#pragma once

// TMulticastDelegate: any number of bindings, all called synchronously by Broadcast.

#include "Delegates/DelegateSignatureImpl.h"
#include <memory>
#include <vector>

template <typename FuncType> class TMulticastDelegate;

/**
 * A delegate with any number of bindings. Broadcast calls them in the order they were added, on
 * the calling thread. Listeners may add or remove bindings during a broadcast: removed ones are
 * not called afterwards and added ones wait for the next broadcast. Bindings whose object has
 * died are skipped and dropped.
 */
template <typename... ArgTypes> class TMulticastDelegate<void(ArgTypes...)>
{
public:
	using FDelegate = TDelegate<void(ArgTypes...)>;

	TMulticastDelegate() = default;
	TMulticastDelegate(const TMulticastDelegate& Other) { CopyFrom(Other); }
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			Clear();
			CopyFrom(Other);
		}
		return *this;
	}

	/** Adds a bound delegate; returns its handle (invalid when the delegate is unbound). */
	FDelegateHandle Add(const FDelegate& Delegate)
	{
		if (!Delegate.IsBound())
			return FDelegateHandle();
		auto Entry = std::make_shared<FEntry>();
		Entry->Delegate = Delegate;
		Entries.push_back(Entry);
		return Delegate.GetHandle();
	}
	FDelegateHandle Add(FDelegate&& Delegate) { return Add(static_cast<const FDelegate&>(Delegate)); }

	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateLambda(std::forward<T>(Args)...); }
	FDelegateHandle AddLambda(T&&... Args) { return Add(FDelegate::CreateLambda(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateStatic(std::forward<T>(Args)...); }
	FDelegateHandle AddStatic(T&&... Args) { return Add(FDelegate::CreateStatic(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateRaw(std::forward<T>(Args)...); }
	FDelegateHandle AddRaw(T&&... Args) { return Add(FDelegate::CreateRaw(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateSP(std::forward<T>(Args)...); }
	FDelegateHandle AddSP(T&&... Args) { return Add(FDelegate::CreateSP(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateSP(std::forward<T>(Args)...); }
	FDelegateHandle AddThreadSafeSP(T&&... Args) { return Add(FDelegate::CreateSP(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateSPLambda(std::forward<T>(Args)...); }
	FDelegateHandle AddSPLambda(T&&... Args) { return Add(FDelegate::CreateSPLambda(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateUObject(std::forward<T>(Args)...); }
	FDelegateHandle AddUObject(T&&... Args) { return Add(FDelegate::CreateUObject(std::forward<T>(Args)...)); }
	template <typename... T>
	requires requires(T&&... Args) { FDelegate::CreateWeakLambda(std::forward<T>(Args)...); }
	FDelegateHandle AddWeakLambda(T&&... Args) { return Add(FDelegate::CreateWeakLambda(std::forward<T>(Args)...)); }

	/** Removes the binding with the handle; true when one was removed. */
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
			return false;
		for (auto& Entry : Entries)
		{
			if (!Entry->bRemoved && Entry->Delegate.GetHandle() == Handle)
			{
				Entry->bRemoved = true;
				Compact();
				return true;
			}
		}
		return false;
	}
	/** Removes every binding to the object; returns how many were removed. */
	int32 RemoveAll(const void* Object)
	{
		int32 Removed = 0;
		for (auto& Entry : Entries)
		{
			if (!Entry->bRemoved && Entry->Delegate.IsBoundToObject(Object))
			{
				Entry->bRemoved = true;
				++Removed;
			}
		}
		Compact();
		return Removed;
	}
	/** Removes every binding. */
	void Clear()
	{
		for (auto& Entry : Entries)
			Entry->bRemoved = true;
		Compact();
	}

	/** Whether any binding is live. */
	bool IsBound() const
	{
		for (const auto& Entry : Entries)
			if (!Entry->bRemoved && Entry->Delegate.IsBound())
				return true;
		return false;
	}
	/** Whether any binding is to the object. */
	bool IsBoundToObject(const void* Object) const
	{
		for (const auto& Entry : Entries)
			if (!Entry->bRemoved && Entry->Delegate.IsBoundToObject(Object))
				return true;
		return false;
	}

	/** Calls every live binding now, in the order added. */
	void Broadcast(ArgTypes... Args) const
	{
		// Work on a snapshot so listeners can change the list while it runs.
		const std::vector<std::shared_ptr<FEntry>> Snapshot = Entries;
		++BroadcastDepth;
		for (const auto& Entry : Snapshot)
		{
			if (Entry->bRemoved)
				continue;
			if (!Entry->Delegate.IsBound())
			{
				Entry->bRemoved = true;
				continue;
			}
			Entry->Delegate.Execute(Args...);
		}
		--BroadcastDepth;
		Compact();
	}

private:
	struct FEntry
	{
		FDelegate Delegate;
		bool bRemoved = false;
	};

	void CopyFrom(const TMulticastDelegate& Other)
	{
		for (const auto& Entry : Other.Entries)
			if (!Entry->bRemoved)
				Entries.push_back(std::make_shared<FEntry>(FEntry{Entry->Delegate, false}));
	}

	// Removed entries leave the list only when no broadcast is walking it.
	void Compact() const
	{
		if (BroadcastDepth > 0)
			return;
		std::erase_if(Entries, [](const std::shared_ptr<FEntry>& Entry) { return Entry->bRemoved; });
	}

	mutable std::vector<std::shared_ptr<FEntry>> Entries;
	mutable int32 BroadcastDepth = 0;
};
