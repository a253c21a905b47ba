#pragma once

// TArrayView: a non-owning view of contiguous elements.

#include "Containers/Array.h"
#include <initializer_list>
#include <type_traits>

/** A pointer and a count; the viewed storage must outlive the view. */
template <typename InElementType> class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	TArrayView() = default;
	TArrayView(ElementType* InData, int32 InNum) : Data(InData), Count(InNum) { check(InNum >= 0); }
	template <typename OtherElement, typename Allocator,
	          typename = std::enable_if_t<std::is_convertible_v<OtherElement (*)[], ElementType (*)[]>>>
	TArrayView(TArray<OtherElement, Allocator>& Array) : Data(Array.GetData()), Count(Array.Num())
	{
	}
	template <typename OtherElement, typename Allocator,
	          typename = std::enable_if_t<std::is_convertible_v<const OtherElement (*)[], ElementType (*)[]>>>
	TArrayView(const TArray<OtherElement, Allocator>& Array) : Data(Array.GetData()), Count(Array.Num())
	{
	}
	template <typename OtherElement,
	          typename = std::enable_if_t<std::is_convertible_v<OtherElement (*)[], ElementType (*)[]>>>
	TArrayView(const TArrayView<OtherElement>& Other) : Data(Other.GetData()), Count(Other.Num())
	{
	}
	/** A view of a braced list; valid only for the full expression, as for function arguments. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
	TArrayView(std::initializer_list<std::remove_const_t<ElementType>> List) requires std::is_const_v<ElementType>
	    : Data(List.begin()), Count(int32(List.size()))
	{
	}
#pragma GCC diagnostic pop
	template <size_t N> TArrayView(ElementType (&Array)[N]) : Data(Array), Count(int32(N)) {}

	ElementType* GetData() const
	{
		return Data;
	}
	int32 Num() const
	{
		return Count;
	}
	bool IsEmpty() const
	{
		return Count == 0;
	}
	bool IsValidIndex(int32 Index) const
	{
		return Index >= 0 && Index < Count;
	}
	ElementType& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), TEXT("Array index out of bounds: %d from an array of size %d"), Index, Count);
		return Data[Index];
	}
	ElementType& Last(int32 IndexFromEnd = 0) const
	{
		return (*this)[Count - IndexFromEnd - 1];
	}
	/** A view of Count elements starting at Index. */
	TArrayView Slice(int32 Index, int32 InNum) const
	{
		check(Index >= 0 && InNum >= 0 && Index + InNum <= Count);
		return TArrayView(Data + Index, InNum);
	}
	TArrayView Left(int32 InNum) const
	{
		return Slice(0, InNum < Count ? InNum : Count);
	}
	TArrayView RightChop(int32 InNum) const
	{
		return InNum >= Count ? TArrayView() : Slice(InNum, Count - InNum);
	}
	/** Index of the first element equal to Item, or INDEX_NONE. Takes the element type only, as the engine's. */
	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < Count; ++Index)
			if (Data[Index] == Item)
				return Index;
		return INDEX_NONE;
	}
	bool Find(const ElementType& Item, int32& OutIndex) const
	{
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	template <typename KeyType> bool Contains(const KeyType& Item) const
	{
		for (int32 Index = 0; Index < Count; ++Index)
			if (Data[Index] == Item)
				return true;
		return false;
	}

	ElementType* begin() const
	{
		return Data;
	}
	ElementType* end() const
	{
		return Data + Count;
	}

private:
	ElementType* Data = nullptr;
	int32 Count = 0;
};

/** A view of constant elements. */
template <typename ElementType> using TConstArrayView = TArrayView<const ElementType>;

/** Makes a view of an array or of a pointer and count. */
template <typename ElementType, typename Allocator>
TArrayView<ElementType> MakeArrayView(TArray<ElementType, Allocator>& Array)
{
	return TArrayView<ElementType>(Array);
}
template <typename ElementType, typename Allocator>
TArrayView<const ElementType> MakeArrayView(const TArray<ElementType, Allocator>& Array)
{
	return TArrayView<const ElementType>(Array);
}
template <typename ElementType> TArrayView<ElementType> MakeArrayView(ElementType* Data, int32 Num)
{
	return TArrayView<ElementType>(Data, Num);
}

/** A view whose size may pass 2^31 in the engine; the same as TArrayView here. */
template <typename T> using TArrayView64 = TArrayView<T>;
