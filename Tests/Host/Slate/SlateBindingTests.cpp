// Binding widget arguments to an object's methods: Host accepts exactly the forms the engine does, so a
// binding that would not compile there does not compile here either.

#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	/** A source shared through TSharedFromThis, as widgets and view models are. */
	class FSharedSource : public TSharedFromThis<FSharedSource>
	{
	public:
		FText GetLabel() const { return Label; }
		FText GetLabelMutable() { return Label; }
		const FText& GetLabelRef() const { return Label; }
		FString GetLabelString() const { return Label.ToString(); }
		FReply Pick()
		{
			++Picks;
			return FReply::Handled();
		}

		FText Label = FText::FromString(TEXT("first"));
		int32 Picks = 0;
	};

	/** A source that is not shared: it may be bound only through the _Raw forms. */
	struct FPlainSource
	{
		FText GetLabel() const { return FText::FromString(TEXT("plain")); }
		FReply Pick() { return FReply::Handled(); }
	};

	template <typename UserClass, typename MethodType>
	constexpr bool CanBindText = requires(STextBlock::FArguments Args, UserClass* Object, MethodType Method)
	{
		Args.Text(Object, Method);
	};
	template <typename UserClass, typename MethodType>
	constexpr bool CanBindTextRaw = requires(STextBlock::FArguments Args, UserClass* Object, MethodType Method)
	{
		Args.Text_Raw(Object, Method);
	};
	template <typename UserClass, typename MethodType>
	constexpr bool CanBindVisibility = requires(STextBlock::FArguments Args, UserClass* Object, MethodType Method)
	{
		Args.Visibility(Object, Method);
	};
	template <typename UserClass, typename MethodType>
	constexpr bool CanBindClick = requires(SButton::FArguments Args, UserClass* Object, MethodType Method)
	{
		Args.OnClicked(Object, Method);
	};
} // namespace

// An attribute getter is a const method returning exactly the attribute's type; by object pointer it is
// held weakly, so the object must be shared. Events by object pointer likewise need a shared object.
TEST(HostSlateBindings, ObjectBindingsTakeOnlyTheEnginesForms)
{
	static_assert(CanBindText<FSharedSource, decltype(&FSharedSource::GetLabel)>);
	static_assert(!CanBindText<FSharedSource, decltype(&FSharedSource::GetLabelMutable)>);
	static_assert(!CanBindText<FSharedSource, decltype(&FSharedSource::GetLabelRef)>);
	static_assert(!CanBindText<FSharedSource, decltype(&FSharedSource::GetLabelString)>);
	static_assert(!CanBindText<FPlainSource, decltype(&FPlainSource::GetLabel)>);
	static_assert(CanBindTextRaw<FPlainSource, decltype(&FPlainSource::GetLabel)>);
	static_assert(!CanBindTextRaw<FSharedSource, decltype(&FSharedSource::GetLabelMutable)>);
	static_assert(!CanBindVisibility<FSharedSource, decltype(&FSharedSource::GetLabel)>);
	static_assert(CanBindClick<FSharedSource, decltype(&FSharedSource::Pick)>);
	static_assert(!CanBindClick<FPlainSource, decltype(&FPlainSource::Pick)>);

	const TSharedRef<FSharedSource> Source = MakeShared<FSharedSource>();
	const TSharedRef<STextBlock> Text = SNew(STextBlock).Text(&Source.Get(), &FSharedSource::GetLabel);
	EXPECT_EQ(Text->GetText().ToString(), TEXT("first"));
	Source->Label = FText::FromString(TEXT("second"));
	EXPECT_EQ(Text->GetText().ToString(), TEXT("second"));
}

// The engine asserts when an object is bound through a shared pointer it does not have yet.
TEST(HostSlateBindingsDeathTest, BindingAnUnsharedObjectByPointerFails)
{
	FSharedSource Unshared;
	EXPECT_DEATH(STextBlock::FArguments().Text(&Unshared, &FSharedSource::GetLabel), "");
}
