// Core's public types accept no more than the engine's do: code that binds a method of another signature,
// orders names with "<" or locks a missing section must fail here as it fails there.

#include "CoreMinimal.h"
#include "Misc/ScopeLock.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace
{
	// FOnIndex takes one int32 and returns nothing, FAsk takes nothing and returns bool, and
	// FOnName is multicast over a const FString&; each static_assert below tests a method against
	// one of these signatures.
	DECLARE_DELEGATE_OneParam(FOnIndex, int32);
	DECLARE_DELEGATE_RetVal(bool, FAsk);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnName, const FString&);

	// Each method differs from a delegate's signature in at most one way: a wider parameter,
	// constness, an added result, a trailing parameter for a payload, by-value instead of
	// by-reference, or another result type.
	struct FBindTarget : public TSharedFromThis<FBindTarget>
	{
		void TakeIndex(int32) {}
		void TakeIndexConst(int32) const {}
		void TakeWiderIndex(int64) {}
		bool TakeIndexAndAnswer(int32) { return true; }
		void TakeIndexAndLabel(int32, FString) {}
		void TakeName(const FString&) {}
		void TakeNameByValue(FString) {}
		bool Answer() { return true; }
		int32 AnswerInt() { return 1; }
	};

	void TakeIndexStatic(int32) {}
	void TakeWiderIndexStatic(int64) {}

	// Each Can* is a requires-expression that is true only when the named call compiles with those
	// argument types. A failed overload gives false instead of a build error, so static_assert can
	// check accepted and rejected bindings alike.
	template <typename DelegateType, typename ObjectType, typename MethodType, typename... VarTypes>
	constexpr bool CanCreateRaw = requires(ObjectType Object, MethodType Method, VarTypes... Vars)
	{
		DelegateType::CreateRaw(Object, Method, Vars...);
	};
	template <typename DelegateType, typename ObjectType, typename MethodType, typename... VarTypes>
	constexpr bool CanCreateSP = requires(ObjectType Object, MethodType Method, VarTypes... Vars)
	{
		DelegateType::CreateSP(Object, Method, Vars...);
	};
	template <typename DelegateType, typename ObjectType, typename MethodType>
	constexpr bool CanCreateUObject = requires(ObjectType Object, MethodType Method)
	{
		DelegateType::CreateUObject(Object, Method);
	};
	template <typename DelegateType, typename FuncType> constexpr bool CanCreateStatic = requires(FuncType Func)
	{
		DelegateType::CreateStatic(Func);
	};
	template <typename MulticastType, typename ObjectType, typename MethodType>
	constexpr bool CanAddRaw = requires(MulticastType Multicast, ObjectType Object, MethodType Method)
	{
		Multicast.AddRaw(Object, Method);
	};
	// These are true only if operator< or operator> exists for T; FName must have neither.
	template <typename T> constexpr bool CanOrder = requires(T A, T B)
	{
		A < B;
	};
	template <typename T> constexpr bool CanOrderDescending = requires(T A, T B)
	{
		A > B;
	};
} // namespace

TEST(HostCoreSignatures, BindingsTakeExactlyTheDelegatesSignatureAndNamesHaveNoDefaultOrder)
{
	using FSharedTarget = TSharedRef<FBindTarget>;

	// A method binds only with the delegate's parameters and result, then the payload's decayed types.
	static_assert(CanCreateRaw<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndex)>);
	static_assert(CanCreateRaw<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndexConst)>);
	// Rejected even though int32 converts to int64 implicitly, so the parameter list must match
	// exactly.
	static_assert(!CanCreateRaw<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeWiderIndex)>);
	// A method returning bool cannot stand in for a delegate returning void.
	static_assert(!CanCreateRaw<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndexAndAnswer)>);
	// The FString payload fills the method's trailing FString parameter.
	static_assert(CanCreateRaw<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndexAndLabel), FString>);
	// Rejected although FString can be built from const TCHAR*, because the payload's decayed type
	// must equal the parameter type.
	static_assert(!CanCreateRaw<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndexAndLabel), const TCHAR*>);
	static_assert(!CanCreateRaw<FAsk, FBindTarget*, decltype(&FBindTarget::AnswerInt)>);
	static_assert(CanCreateRaw<FAsk, FBindTarget*, decltype(&FBindTarget::Answer)>);

	// A const object binds only const methods.
	static_assert(CanCreateRaw<FOnIndex, const FBindTarget*, decltype(&FBindTarget::TakeIndexConst)>);
	// A non-const method cannot be bound through a pointer to const.
	static_assert(!CanCreateRaw<FOnIndex, const FBindTarget*, decltype(&FBindTarget::TakeIndex)>);

	// The same holds for shared and engine objects, functions and multicast additions.
	static_assert(CanCreateSP<FOnIndex, FSharedTarget, decltype(&FBindTarget::TakeIndex)>);
	static_assert(!CanCreateSP<FOnIndex, FSharedTarget, decltype(&FBindTarget::TakeWiderIndex)>);
	// CreateSP is also required to accept a plain pointer to an object deriving from
	// TSharedFromThis.
	static_assert(CanCreateSP<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndex)>);
	static_assert(!CanCreateSP<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndexAndAnswer)>);
	static_assert(CanCreateUObject<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeIndex)>);
	static_assert(!CanCreateUObject<FOnIndex, FBindTarget*, decltype(&FBindTarget::TakeWiderIndex)>);
	static_assert(CanCreateStatic<FOnIndex, decltype(&TakeIndexStatic)>);
	static_assert(!CanCreateStatic<FOnIndex, decltype(&TakeWiderIndexStatic)>);
	static_assert(CanAddRaw<FOnName, FBindTarget*, decltype(&FBindTarget::TakeName)>);
	// A by-value FString parameter does not match the delegate's const FString&, so AddRaw is
	// rejected.
	static_assert(!CanAddRaw<FOnName, FBindTarget*, decltype(&FBindTarget::TakeNameByValue)>);

	// Names are ordered only by a chosen rule.
	static_assert(!CanOrder<FName> && !CanOrderDescending<FName>);
	// FNameLexicalLess and FNameFastLess are the only ordering this test checks for FName. Each
	// must be callable on two names and return bool.
	static_assert(std::is_invocable_r_v<bool, FNameLexicalLess, const FName&, const FName&>);
	static_assert(std::is_invocable_r_v<bool, FNameFastLess, const FName&, const FName&>);

	// A scope lock needs a section.
	static_assert(!std::is_constructible_v<FScopeLock, std::nullptr_t>);
	// The death test below builds a lock from a pointer, so that constructor exists, but it must
	// not allow implicit conversion.
	static_assert(!std::is_convertible_v<FCriticalSection*, FScopeLock>);

	// The payload is stored decayed and handed to the method after the call's own arguments.
	FBindTarget Target;
	FString Seen;
	// The lambda's second parameter receives the payload "row ", so Execute(7) calls it with (7,
	// "row ") and produces "row 7".
	FOnIndex Labelled = FOnIndex::CreateLambda([&Seen](int32 Index, FString Label)
	                                           { Seen = FString::Printf(TEXT("%s%d"), *Label, Index); },
	                                           FString(TEXT("row ")));
	Labelled.Execute(7);
	EXPECT_EQ(Seen, TEXT("row 7"));
	// "alpha" comes before "Beta", so the comparison ignores case. A plain code-unit comparison
	// would put 'B' (66) before 'a' (97).
	EXPECT_TRUE(FNameLexicalLess()(FName(TEXT("alpha")), FName(TEXT("Beta"))));
	EXPECT_FALSE(FNameLexicalLess()(FName(TEXT("beta")), FName(TEXT("Alpha"))));
}

TEST(HostCoreSignaturesDeathTest, ScopeLockOfAMissingSectionFailsItsCheck)
{
	FCriticalSection* Missing = nullptr;
	// The block runs in a death-test child process. The empty pattern matches any output, so only
	// the abnormal exit is checked.
	EXPECT_DEATH({ FScopeLock Lock(Missing); }, "");
}
