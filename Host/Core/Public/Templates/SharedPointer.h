#pragma once

// Reference-counted pointers: TSharedPtr (nullable), TSharedRef (never null), TWeakPtr and
// TSharedFromThis. Counts are thread-safe in every mode.

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include <memory>
#include <type_traits>
#include <utility>

/** Whether reference counting must be thread-safe; both modes are thread-safe here. */
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	ThreadSafe = 1,
	Fast = ThreadSafe,
};

template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedFromThis;

namespace SharedPointerInternals
{
	/** Tag for constructing from the underlying standard pointer. */
	struct FFromStd
	{
	};

	/** What MakeShareable returns: a raw pointer waiting to be owned. */
	template <class ObjectType> struct FRawPtrProxy
	{
		ObjectType* Object;
		std::shared_ptr<ObjectType> Owner;
	};
} // namespace SharedPointerInternals

/** A nullable shared owner of an object. */
template <class ObjectType, ESPMode Mode> class TSharedPtr
{
public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	/** Takes ownership of a raw object. */
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedPtr(OtherType* InObject) : Ptr(InObject)
	{
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy) : Ptr(Proxy.Owner)
	{
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Ptr(Other.GetStd())
	{
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Ptr(std::move(Other.GetStdMutable()))
	{
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Ptr(Other.GetStd())
	{
	}
	/** Shares ownership with Owner while pointing at InObject (for members of the owned object). */
	template <class OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Owner, ObjectType* InObject) : Ptr(Owner.GetStd(), InObject)
	{
	}
	TSharedPtr(SharedPointerInternals::FFromStd, std::shared_ptr<ObjectType> InPtr) : Ptr(std::move(InPtr)) {}

	TSharedPtr(const TSharedPtr&) = default;
	TSharedPtr(TSharedPtr&&) noexcept = default;
	TSharedPtr& operator=(const TSharedPtr&) = default;
	TSharedPtr& operator=(TSharedPtr&&) noexcept = default;
	TSharedPtr& operator=(std::nullptr_t)
	{
		Ptr.reset();
		return *this;
	}

	/** Whether it points at an object. */
	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	ObjectType* Get() const { return Ptr.get(); }
	ObjectType* operator->() const
	{
		check(IsValid());
		return Ptr.get();
	}
	ObjectType& operator*() const
	{
		check(IsValid());
		return *Ptr;
	}
	/** Releases this reference. */
	void Reset() { Ptr.reset(); }
	/** A non-null reference to the same object; the pointer must be valid. */
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(SharedPointerInternals::FFromStd(), Ptr);
	}
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }
	int32 GetSharedReferenceCount() const { return int32(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }

	/** The underlying standard pointer; Host code only. */
	const std::shared_ptr<ObjectType>& GetStd() const { return Ptr; }
	std::shared_ptr<ObjectType>& GetStdMutable() { return Ptr; }

private:
	std::shared_ptr<ObjectType> Ptr;
};

/** A non-null shared owner of an object. */
template <class ObjectType, ESPMode Mode> class TSharedRef
{
public:
	using ElementType = ObjectType;

	/** Takes ownership of a raw object, which must not be null. */
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedRef(OtherType* InObject) : Ptr(InObject)
	{
		check(InObject != nullptr);
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(const SharedPointerInternals::FRawPtrProxy<OtherType>& Proxy) : Ptr(Proxy.Owner)
	{
		check(Ptr != nullptr);
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Ptr(Other.GetStd())
	{
	}
	template <class OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Owner, ObjectType& InObject) : Ptr(Owner.GetStd(), &InObject)
	{
	}
	TSharedRef(SharedPointerInternals::FFromStd, std::shared_ptr<ObjectType> InPtr) : Ptr(std::move(InPtr))
	{
		check(Ptr != nullptr);
	}
	TSharedRef(const TSharedRef&) = default;
	// A reference must never become null: move construction shares the object (the source keeps
	// it) and move assignment exchanges the two objects.
	TSharedRef(TSharedRef&& Other) : Ptr(Other.Ptr) {}
	TSharedRef& operator=(const TSharedRef&) = default;
	TSharedRef& operator=(TSharedRef&& Other)
	{
		std::swap(Ptr, Other.Ptr);
		return *this;
	}

	/** Always true. */
	bool IsValid() const { return true; }
	ObjectType& Get() const { return *Ptr; }
	ObjectType* operator->() const { return Ptr.get(); }
	ObjectType& operator*() const { return *Ptr; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }
	int32 GetSharedReferenceCount() const { return int32(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }

	/** The underlying standard pointer; Host code only. */
	const std::shared_ptr<ObjectType>& GetStd() const { return Ptr; }

private:
	std::shared_ptr<ObjectType> Ptr;
};

/** A non-owning reference that can be pinned while the object lives. */
template <class ObjectType, ESPMode Mode> class TWeakPtr
{
public:
	using ElementType = ObjectType;

	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Ptr(Shared.GetStd()), Raw(Shared.Get())
	{
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Ptr(Shared.GetStd()), Raw(&Shared.Get())
	{
	}
	template <class OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Ptr(Other.GetStd()), Raw(Other.GetRawUnsafe())
	{
	}
	TWeakPtr(SharedPointerInternals::FFromStd, std::weak_ptr<ObjectType> InPtr, ObjectType* InRaw)
	    : Ptr(std::move(InPtr)), Raw(InRaw)
	{
	}
	TWeakPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	/** A shared pointer to the object, or null when it is gone. */
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		return TSharedPtr<ObjectType, Mode>(SharedPointerInternals::FFromStd(), Ptr.lock());
	}
	/** Whether the object still lives. */
	bool IsValid() const { return !Ptr.expired(); }
	void Reset()
	{
		Ptr.reset();
		Raw = nullptr;
	}
	/** Whether this refers to the object at the given address (alive or not). */
	bool HasSameObject(const void* Other) const { return Raw == Other; }

	const std::weak_ptr<ObjectType>& GetStd() const { return Ptr; }
	ObjectType* GetRawUnsafe() const { return Raw; }

	friend bool operator==(const TWeakPtr& A, const TWeakPtr& B)
	{
		return A.Raw == B.Raw && A.IsValid() == B.IsValid();
	}
	friend bool operator!=(const TWeakPtr& A, const TWeakPtr& B) { return !(A == B); }
	friend uint32 GetTypeHash(const TWeakPtr& Weak) { return PointerHash(Weak.Raw); }

private:
	std::weak_ptr<ObjectType> Ptr;
	ObjectType* Raw = nullptr;
};

/** Base for objects that can hand out shared references to themselves. */
template <class ObjectType, ESPMode Mode> class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	/** A shared reference to this object; it must already be owned by a shared pointer. */
	TSharedRef<ObjectType, Mode> AsShared()
	{
		std::shared_ptr<ObjectType> Shared = this->weak_from_this().lock();
		checkf(Shared != nullptr, TEXT("AsShared called on an object that no shared pointer owns"));
		return TSharedRef<ObjectType, Mode>(SharedPointerInternals::FFromStd(), std::move(Shared));
	}
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		std::shared_ptr<const ObjectType> Shared = this->weak_from_this().lock();
		checkf(Shared != nullptr, TEXT("AsShared called on an object that no shared pointer owns"));
		return TSharedRef<const ObjectType, Mode>(SharedPointerInternals::FFromStd(), std::move(Shared));
	}
	TWeakPtr<ObjectType, Mode> AsWeak()
	{
		return TWeakPtr<ObjectType, Mode>(SharedPointerInternals::FFromStd(), this->weak_from_this(),
		                                  static_cast<ObjectType*>(this));
	}
	/** Whether a shared pointer owns this object yet. */
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }

protected:
	/** A shared reference to this object typed as the derived class. */
	template <class OtherType> static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		auto Base = ThisPtr->AsShared();
		return TSharedRef<OtherType, Mode>(SharedPointerInternals::FFromStd(),
		                                   std::static_pointer_cast<OtherType>(Base.GetStd()));
	}
	template <class OtherType> static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* ThisPtr)
	{
		auto Base = ThisPtr->AsShared();
		return TSharedRef<const OtherType, Mode>(SharedPointerInternals::FFromStd(),
		                                         std::static_pointer_cast<const OtherType>(Base.GetStd()));
	}
};

/** Constructs an object owned by a new shared reference. */
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<ObjectType, Mode>(SharedPointerInternals::FFromStd(),
	                                    std::make_shared<ObjectType>(std::forward<ArgTypes>(Args)...));
}

/** Wraps a raw object so it can be assigned to a shared pointer or reference. */
template <class ObjectType> SharedPointerInternals::FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	return SharedPointerInternals::FRawPtrProxy<ObjectType>{InObject, std::shared_ptr<ObjectType>(InObject)};
}
template <class ObjectType, class DeleterType>
SharedPointerInternals::FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject, DeleterType&& Deleter)
{
	return SharedPointerInternals::FRawPtrProxy<ObjectType>{
	    InObject, std::shared_ptr<ObjectType>(InObject, std::forward<DeleterType>(Deleter))};
}

template <class To, class From, ESPMode Mode>
TSharedPtr<To, Mode> StaticCastSharedPtr(const TSharedPtr<From, Mode>& Ptr)
{
	return TSharedPtr<To, Mode>(SharedPointerInternals::FFromStd(), std::static_pointer_cast<To>(Ptr.GetStd()));
}
template <class To, class From, ESPMode Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& Ref)
{
	return TSharedRef<To, Mode>(SharedPointerInternals::FFromStd(), std::static_pointer_cast<To>(Ref.GetStd()));
}
template <class To, class From, ESPMode Mode> TSharedPtr<To, Mode> ConstCastSharedPtr(const TSharedPtr<From, Mode>& Ptr)
{
	return TSharedPtr<To, Mode>(SharedPointerInternals::FFromStd(), std::const_pointer_cast<To>(Ptr.GetStd()));
}
template <class To, class From, ESPMode Mode> TSharedRef<To, Mode> ConstCastSharedRef(const TSharedRef<From, Mode>& Ref)
{
	return TSharedRef<To, Mode>(SharedPointerInternals::FFromStd(), std::const_pointer_cast<To>(Ref.GetStd()));
}
template <class To, class From, ESPMode Mode> TWeakPtr<To, Mode> StaticCastWeakPtr(const TWeakPtr<From, Mode>& Weak)
{
	return StaticCastSharedPtr<To>(Weak.Pin()).ToWeakPtr();
}

template <class A, class B, ESPMode M> bool operator==(const TSharedPtr<A, M>& X, const TSharedPtr<B, M>& Y)
{
	return X.Get() == Y.Get();
}
template <class A, class B, ESPMode M> bool operator!=(const TSharedPtr<A, M>& X, const TSharedPtr<B, M>& Y)
{
	return X.Get() != Y.Get();
}
template <class A, class B, ESPMode M> bool operator==(const TSharedRef<A, M>& X, const TSharedRef<B, M>& Y)
{
	return &X.Get() == &Y.Get();
}
template <class A, class B, ESPMode M> bool operator!=(const TSharedRef<A, M>& X, const TSharedRef<B, M>& Y)
{
	return &X.Get() != &Y.Get();
}
template <class A, class B, ESPMode M> bool operator==(const TSharedPtr<A, M>& X, const TSharedRef<B, M>& Y)
{
	return X.Get() == &Y.Get();
}
template <class A, class B, ESPMode M> bool operator!=(const TSharedPtr<A, M>& X, const TSharedRef<B, M>& Y)
{
	return X.Get() != &Y.Get();
}
template <class A, class B, ESPMode M> bool operator==(const TSharedRef<A, M>& X, const TSharedPtr<B, M>& Y)
{
	return &X.Get() == Y.Get();
}
template <class A, class B, ESPMode M> bool operator!=(const TSharedRef<A, M>& X, const TSharedPtr<B, M>& Y)
{
	return &X.Get() != Y.Get();
}
template <class A, ESPMode M> bool operator==(const TSharedPtr<A, M>& X, std::nullptr_t)
{
	return !X.IsValid();
}
template <class A, ESPMode M> bool operator!=(const TSharedPtr<A, M>& X, std::nullptr_t)
{
	return X.IsValid();
}
template <class A, ESPMode M> bool operator==(std::nullptr_t, const TSharedPtr<A, M>& X)
{
	return !X.IsValid();
}
template <class A, ESPMode M> bool operator!=(std::nullptr_t, const TSharedPtr<A, M>& X)
{
	return X.IsValid();
}

template <class A, ESPMode M> uint32 GetTypeHash(const TSharedPtr<A, M>& Ptr)
{
	return PointerHash(Ptr.Get());
}
template <class A, ESPMode M> uint32 GetTypeHash(const TSharedRef<A, M>& Ref)
{
	return PointerHash(&Ref.Get());
}
