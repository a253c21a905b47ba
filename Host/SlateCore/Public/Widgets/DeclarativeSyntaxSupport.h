/*
 * Builds widgets from chained declarations. SLATE_BEGIN_ARGS and the argument macros give each
 * widget class an FArguments struct whose setters store a value, attribute, delegate, slot widget
 * or slot list and return the arguments, so the calls chain. SNew and SAssignNew pass any extra
 * constructor values through RequiredArgs into a TDecl that already owns the new widget.
 * operator<<= then runs SWidgetConstruct with the finished arguments, and after it the widget's
 * Construct with the same arguments plus those extras. Content slots start out as the null widget,
 * and each "+ Slot()" is moved into a vector on the arguments.
 */
#pragma once

// The declarative syntax: SNew/SAssignNew, argument blocks (SLATE_BEGIN_ARGS ... SLATE_END_ARGS),
// arguments, bound attributes, events, content slots and "+ Slot()" lists.
//
// SNew(SType).Arg(1) + SType::Slot()[...] expands to
//   MakeTDecl<SType>(...) <<= SType::FArguments().Arg(1) + SType::Slot()[...]
// so the arguments are complete before <<= builds the widget.

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"
#include "Misc/Attribute.h"
#include "Widgets/SWidget.h"
#include <tuple>
#include <type_traits>
#include <vector>

/** The arguments every widget takes. */
struct FSlateBaseNamedArgs
{
	TAttribute<FText> _ToolTipText;
	// Widgets are visible and enabled unless the declaration says otherwise.
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	// The attribute holds an optional, so a cursor can be given as "none" through an empty
	// optional; Cursor(EMouseCursor::Type) below wraps a plain value in a set optional.
	TAttribute<TOptional<EMouseCursor::Type>> _Cursor;
	TAttribute<TOptional<FSlateRenderTransform>> _RenderTransform;
	// Opacity, clipping, tag and volatility are plain values, so unlike the attribute fields above
	// they cannot be bound to a getter.
	float _RenderOpacity = 1.f;
	EWidgetClipping _Clipping = EWidgetClipping::Inherit;
	FName _Tag;
	bool _ForceVolatile = false;
};

/** The common argument setters, returning the widget's own argument type. */
template <typename WidgetArgsType> struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	// This downcast is valid only because FArguments derives from TSlateBaseNamedArgs<FArguments>,
	// which SLATE_BEGIN_ARGS sets up. It lets the common setters return the widget's own
	// FArguments, so widget-specific setters can still follow them in a chain.
	WidgetArgsType& Me() { return static_cast<WidgetArgsType&>(*this); }

	WidgetArgsType& ToolTipText(const TAttribute<FText>& In)
	{
		_ToolTipText = In;
		return Me();
	}
	// The lambda becomes the attribute's getter, so the value is read from the lambda rather than
	// fixed at declaration time.
	template <typename F> WidgetArgsType& ToolTipText_Lambda(F&& Fn)
	{
		_ToolTipText = TAttribute<FText>::CreateLambda(std::forward<F>(Fn));
		return Me();
	}
	// This overload only takes part when the object and method satisfy CHostSharedAttributeGetter
	// for FText; otherwise the call resolves to another overload or fails to compile.
	template <typename U, typename M>
	requires CHostSharedAttributeGetter<FText, U, M> WidgetArgsType& ToolTipText(U* Obj, M Method)
	{
		_ToolTipText = TAttribute<FText>::CreateBound(Obj, Method);
		return Me();
	}
	WidgetArgsType& Visibility(const TAttribute<EVisibility>& In)
	{
		_Visibility = In;
		return Me();
	}
	template <typename F> WidgetArgsType& Visibility_Lambda(F&& Fn)
	{
		_Visibility = TAttribute<EVisibility>::CreateLambda(std::forward<F>(Fn));
		return Me();
	}
	// Binds Method on Obj as the visibility getter; like the other bound setters, it is limited by
	// the same concept check.
	template <typename U, typename M>
	requires CHostSharedAttributeGetter<EVisibility, U, M> WidgetArgsType& Visibility(U* Obj, M Method)
	{
		_Visibility = TAttribute<EVisibility>::CreateBound(Obj, Method);
		return Me();
	}
	WidgetArgsType& IsEnabled(const TAttribute<bool>& In)
	{
		_IsEnabled = In;
		return Me();
	}
	template <typename F> WidgetArgsType& IsEnabled_Lambda(F&& Fn)
	{
		_IsEnabled = TAttribute<bool>::CreateLambda(std::forward<F>(Fn));
		return Me();
	}
	template <typename U, typename M>
	requires CHostSharedAttributeGetter<bool, U, M> WidgetArgsType& IsEnabled(U* Obj, M Method)
	{
		_IsEnabled = TAttribute<bool>::CreateBound(Obj, Method);
		return Me();
	}
	WidgetArgsType& Cursor(const TAttribute<TOptional<EMouseCursor::Type>>& In)
	{
		_Cursor = In;
		return Me();
	}
	// A plain cursor value is stored as a set optional, so it cannot be told apart from passing
	// the optional directly.
	WidgetArgsType& Cursor(EMouseCursor::Type In)
	{
		_Cursor = TOptional<EMouseCursor::Type>(In);
		return Me();
	}
	WidgetArgsType& RenderTransform(const TAttribute<TOptional<FSlateRenderTransform>>& In)
	{
		_RenderTransform = In;
		return Me();
	}
	template <typename F> WidgetArgsType& RenderTransform_Lambda(F&& Fn)
	{
		_RenderTransform = TAttribute<TOptional<FSlateRenderTransform>>::CreateLambda(std::forward<F>(Fn));
		return Me();
	}
	// Binds a getter that returns an optional transform, so the bound method can return an empty
	// optional to give no transform.
	template <typename U, typename M>
	requires CHostSharedAttributeGetter<TOptional<FSlateRenderTransform>, U, M> WidgetArgsType&
	RenderTransform(U* Obj, M Method)
	{
		_RenderTransform = TAttribute<TOptional<FSlateRenderTransform>>::CreateBound(Obj, Method);
		return Me();
	}
	WidgetArgsType& RenderOpacity(float In)
	{
		_RenderOpacity = In;
		return Me();
	}
	WidgetArgsType& Clipping(EWidgetClipping In)
	{
		_Clipping = In;
		return Me();
	}
	WidgetArgsType& Tag(FName In)
	{
		_Tag = In;
		return Me();
	}
	// Stored as given; nothing in this struct reads it.
	WidgetArgsType& ForceVolatile(bool In)
	{
		_ForceVolatile = In;
		return Me();
	}
};

/** A content slot argument: always holds a widget (the null widget until given one). */
struct TAlwaysValidWidget
{
	// Starting from SNullWidget::NullWidget means a slot that is never filled still holds a valid
	// reference, so code reading _SlotName.Widget needs no null check.
	TAlwaysValidWidget() : Widget(SNullWidget::NullWidget) {}
	TSharedRef<SWidget> Widget;
};

/** What ".Content()" returns: "[ widget ]" fills the named slot and returns the arguments. */
template <typename DeclarationType> struct NamedSlotProperty
{
	// Holds references to the arguments and to one slot member inside them, so it must not outlive
	// the declaration expression that created it.
	NamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& InSlotContent)
	    : OwnerDeclaration(InOwnerDeclaration), SlotContent(InSlotContent)
	{
	}
	// Stores the child and returns the owning arguments, so the chain goes on after the brackets,
	// e.g. .Content()[ SNew(X) ].Other(1).
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
	{
		SlotContent.Widget = InChild;
		return OwnerDeclaration;
	}
	DeclarationType& OwnerDeclaration;
	TAlwaysValidWidget& SlotContent;
};

// Opens FArguments and its constructor. The widget's own member initialisers and constructor body
// come right after the macro, then the argument macros, and SLATE_END_ARGS closes the struct. The
// typedef lets the argument macros name their return type.
#define SLATE_BEGIN_ARGS(InWidgetType)                                                                                 \
public:                                                                                                                \
	struct FArguments : public TSlateBaseNamedArgs<FArguments>                                                         \
	{                                                                                                                  \
		typedef FArguments WidgetArgsType;                                                                             \
		FArguments()

// Same as SLATE_BEGIN_ARGS.
#define SLATE_USER_ARGS(InWidgetType) SLATE_BEGIN_ARGS(InWidgetType)

// Closes the FArguments struct opened by SLATE_BEGIN_ARGS; the semicolon ends the struct
// definition.
#define SLATE_END_ARGS()                                                                                               \
	}                                                                                                                  \
	;

/** A plain value argument. */
#define SLATE_ARGUMENT(ArgType, ArgName)                                                                               \
	ArgType _##ArgName{};                                                                                              \
	WidgetArgsType& ArgName(ArgType InArg)                                                                             \
	{                                                                                                                  \
		_##ArgName = InArg;                                                                                            \
		return *this;                                                                                                  \
	}

// Expands exactly like SLATE_ARGUMENT, so the field starts value-initialised unless the FArguments
// constructor sets it.
#define SLATE_ARGUMENT_DEFAULT(ArgType, ArgName) SLATE_ARGUMENT(ArgType, ArgName)

/** A style argument given by pointer. */
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)                                                                         \
	const ArgType* _##ArgName = nullptr;                                                                               \
	WidgetArgsType& ArgName(const ArgType* InArg)                                                                      \
	{                                                                                                                  \
		_##ArgName = InArg;                                                                                            \
		return *this;                                                                                                  \
	}

/** An attribute argument: a value, a lambda (_Lambda), or an object and its getter method. */
#define SLATE_ATTRIBUTE(AttrType, AttrName)                                                                            \
	TAttribute<AttrType> _##AttrName;                                                                                  \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute)                                                  \
	{                                                                                                                  \
		_##AttrName = InAttribute;                                                                                     \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename FunctorType> WidgetArgsType& AttrName##_Lambda(FunctorType&& InFunctor)                         \
	{                                                                                                                  \
		_##AttrName = TAttribute<AttrType>::CreateLambda(std::forward<FunctorType>(InFunctor));                        \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType>                                                                 \
	requires CHostSharedAttributeGetter<AttrType, UserClass, MethodType> WidgetArgsType& AttrName(UserClass* InObject, \
	                                                                                              MethodType InMethod) \
	{                                                                                                                  \
		_##AttrName = TAttribute<AttrType>::CreateBound(InObject, InMethod);                                           \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, ESPMode Mode, typename MethodType>                                                   \
	requires CHostSharedAttributeGetter<AttrType, UserClass, MethodType> WidgetArgsType& AttrName(                     \
	    const TSharedRef<UserClass, Mode>& InObject, MethodType InMethod)                                              \
	{                                                                                                                  \
		_##AttrName = TAttribute<AttrType>::CreateBound(&InObject.Get(), InMethod);                                    \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType>                                                                 \
	requires CHostAttributeGetter<AttrType, UserClass, MethodType> WidgetArgsType& AttrName##_Raw(UserClass* InObject, \
	                                                                                              MethodType InMethod) \
	{                                                                                                                  \
		_##AttrName = TAttribute<AttrType>::CreateBoundRaw(InObject, InMethod);                                        \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType>                                                                 \
	requires CHostAttributeGetter<AttrType, UserClass, MethodType> WidgetArgsType& AttrName##_UObject(                 \
	    UserClass* InObject, MethodType InMethod)                                                                      \
	{                                                                                                                  \
		return AttrName##_Raw(InObject, InMethod);                                                                     \
	}

/** An event: a delegate, a lambda (_Lambda), or a shared object and its method (held weakly). */
#define SLATE_EVENT(DelegateType, EventName)                                                                           \
	DelegateType _##EventName;                                                                                         \
	WidgetArgsType& EventName(const DelegateType& InDelegate)                                                          \
	{                                                                                                                  \
		_##EventName = InDelegate;                                                                                     \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename FunctorType, typename... VarTypes>                                                              \
	WidgetArgsType& EventName##_Lambda(FunctorType&& InFunctor, VarTypes... Vars)                                      \
	{                                                                                                                  \
		_##EventName = DelegateType::CreateLambda(std::forward<FunctorType>(InFunctor), Vars...);                      \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                           \
	requires std::is_member_function_pointer_v<MethodType> && requires(UserClass * O)                                  \
	{                                                                                                                  \
		O->DoesSharedInstanceExist();                                                                                  \
	}                                                                                                                  \
	WidgetArgsType& EventName(UserClass* InObject, MethodType InMethod, VarTypes... Vars)                              \
	{                                                                                                                  \
		check(InObject && InObject->DoesSharedInstanceExist());                                                        \
		_##EventName = DelegateType::CreateSP(InObject, InMethod, Vars...);                                            \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>                             \
	WidgetArgsType& EventName(const TSharedRef<UserClass, Mode>& InObject, MethodType InMethod, VarTypes... Vars)      \
	{                                                                                                                  \
		_##EventName = DelegateType::CreateSP(InObject, InMethod, Vars...);                                            \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                           \
	WidgetArgsType& EventName##_Raw(UserClass* InObject, MethodType InMethod, VarTypes... Vars)                        \
	{                                                                                                                  \
		_##EventName = DelegateType::CreateRaw(InObject, InMethod, Vars...);                                           \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType, typename... VarTypes>                                           \
	WidgetArgsType& EventName##_UObject(UserClass* InObject, MethodType InMethod, VarTypes... Vars)                    \
	{                                                                                                                  \
		_##EventName = DelegateType::CreateUObject(InObject, InMethod, Vars...);                                       \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename FuncType, typename... VarTypes>                                                                 \
	WidgetArgsType& EventName##_Static(FuncType InFunc, VarTypes... Vars)                                              \
	{                                                                                                                  \
		_##EventName = DelegateType::CreateStatic(InFunc, Vars...);                                                    \
		return *this;                                                                                                  \
	}

/** A named content slot: ".SlotName()[ widget ]". */
#define SLATE_NAMED_SLOT(DeclarationType, SlotName)                                                                    \
	NamedSlotProperty<DeclarationType> SlotName()                                                                      \
	{                                                                                                                  \
		return NamedSlotProperty<DeclarationType>(*this, _##SlotName);                                                 \
	}                                                                                                                  \
	TAlwaysValidWidget _##SlotName;

/** The default content slot: "[ widget ]" directly on the arguments, or ".SlotName()[ widget ]". */
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                                                                  \
	SLATE_NAMED_SLOT(DeclarationType, SlotName)                                                                        \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)                                                    \
	{                                                                                                                  \
		_##SlotName.Widget = InChild;                                                                                  \
		return *this;                                                                                                  \
	}

/** A list of slots added with "+ SType::Slot()". */
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName)                                                                        \
	mutable std::vector<SlotType> _##SlotName;                                                                         \
	WidgetArgsType& operator+(SlotType& InSlot)                                                                        \
	{                                                                                                                  \
		_##SlotName.push_back(std::move(InSlot));                                                                      \
		return *this;                                                                                                  \
	}                                                                                                                  \
	WidgetArgsType& operator+(SlotType&& InSlot)                                                                       \
	{                                                                                                                  \
		_##SlotName.push_back(std::move(InSlot));                                                                      \
		return *this;                                                                                                  \
	}

// Names the slot list _Slots. The vector is mutable, so it can still be changed through the const
// FArguments reference that operator<<= passes on. Both + overloads move the slot, so a named slot
// added with + is left moved-from.
#define SLATE_SUPPORTS_SLOT(SlotType) SLATE_SLOT_ARGUMENT(SlotType, Slots)

namespace RequiredArgs
{
	/** The extra construction arguments given to SNew after the type. */
	template <typename... ArgTypes> struct TRequiredArgs
	{
		// Each extra argument is stored as a decayed copy, so temporaries passed to SNew still
		// exist when Construct is called later in the same expression.
		std::tuple<std::decay_t<ArgTypes>...> Args;

		template <typename WidgetType, typename ArgumentsType>
		void CallConstruct(const TSharedRef<WidgetType>& Widget, const ArgumentsType& InArgs) const
		{
			// std::apply passes the stored values after InArgs in their original order, so
			// SNew(SFoo, 3, Name) calls Construct(InArgs, 3, Name), and with no extras it calls
			// Construct(InArgs). The widget's Construct must accept exactly that list.
			std::apply([&](const auto&... Extra) { Widget->Construct(InArgs, Extra...); }, Args);
		}
	};

	// The types are deduced from the call, and each value is forwarded into the tuple. An empty
	// __VA_ARGS__ in SNew gives an empty TRequiredArgs<>.
	template <typename... ArgTypes> TRequiredArgs<ArgTypes...> MakeRequiredArgs(ArgTypes&&... InArgs)
	{
		return TRequiredArgs<ArgTypes...>{std::tuple<std::decay_t<ArgTypes>...>(std::forward<ArgTypes>(InArgs)...)};
	}
} // namespace RequiredArgs

/** A widget being declared: it exists already, and "<<= FArguments" constructs it. */
template <typename WidgetType, typename RequiredArgsPayloadType> struct TDecl
{
	// The widget object is created here, before any of its arguments are applied.
	TDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
	    : Widget(MakeShared<WidgetType>()), RequiredArgs(std::move(InRequiredArgs))
	{
		// Records the widget type's name as text, plus the file and line of the SNew or SAssignNew
		// that made it.
		Widget->SetDebugInfo(InType, InFile, OnLine);
	}

	/** Assigns the new widget to a pointer (SAssignNew). */
	template <typename ExposeAsWidgetType> TDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		// Assigns the pointer before operator<<= constructs the widget, so the exposed variable
		// already refers to the widget while its Construct runs. The && qualifier limits Expose to
		// the temporary that MakeTDecl returns.
		OutVarToInit = Widget;
		return std::move(*this);
	}
	template <typename ExposeAsWidgetType> TDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return std::move(*this);
	}
	template <typename ExposeAsWidgetType> TDecl&& Expose(TWeakPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		// A weak pointer does not keep the widget alive, so the returned shared reference has to
		// be held elsewhere.
		OutVarToInit = Widget;
		return std::move(*this);
	}

	/** Constructs the widget from its arguments and hands it out. */
	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		// The common construction step runs first, and the widget's own Construct runs only after
		// it, with the same arguments.
		Widget->SWidgetConstruct(InArgs);
		RequiredArgs.CallConstruct(Widget, InArgs);
		// The TDecl is a temporary, so the returned shared reference is what keeps the widget
		// alive afterwards.
		return Widget;
	}

	TSharedRef<WidgetType> Widget;
	RequiredArgsPayloadType RequiredArgs;
};

// The caller gives WidgetType explicitly and the payload type is deduced; the payload is moved
// into the TDecl, not copied.
template <typename WidgetType, typename RequiredArgsPayloadType>
TDecl<WidgetType, RequiredArgsPayloadType> MakeTDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine,
                                                     RequiredArgsPayloadType&& InRequiredArgs)
{
	return TDecl<WidgetType, RequiredArgsPayloadType>(InType, InFile, OnLine, std::move(InRequiredArgs));
}

// The right operand of <<= is evaluated before the left, so the whole argument chain, nested SNew
// calls included, is built before MakeTDecl creates this widget. Any values after the type become
// the extra Construct arguments.
#define SNew(WidgetType, ...)                                                                                          \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<=            \
	    typename WidgetType::FArguments()

// Same as SNew, except that Expose stores the new widget in ExposeAs before it is constructed.
#define SAssignNew(ExposeAs, WidgetType, ...)                                                                          \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__))                \
	    .Expose(ExposeAs) <<= typename WidgetType::FArguments()

/** Argument-less construction, for widgets built outside the declarative syntax. */
template <typename WidgetType> TSharedRef<WidgetType> SNewDefault()
{
	// Uses default FArguments and no extra values, so it compiles only for widgets whose Construct
	// takes nothing but FArguments.
	return SNew(WidgetType);
}
