// The editor's declarations accept no more than the engine's: where the selection's header lives, what a
// read-only selection allows, and what a viewport's camera getters hand out.

#include "EditorViewportClient.h"
#include "GameFramework/Actor.h"
#include "Selection.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace
{
	/** Whether the selection's header is also found where an engine header would be. */
#if __has_include("Engine/Selection.h")
	constexpr bool bSelectionAmongEngineHeaders = true;
#else
	constexpr bool bSelectionAmongEngineHeaders = false;
#endif

	/** Whether a selection seen as S lists its selected actors. */
	template <class S> constexpr bool ListsSelectedActors = requires(S& Selection, TArray<AActor*>& Out)
	{
		Selection.GetSelectedObjects(Out);
	};
} // namespace

// The selection belongs to the editor: its header is "Selection.h" of the editor module, not an engine
// header. It is listed or iterated only when writable. A viewport's camera getters return its own
// location and rotation as read-only references.
TEST(EditorSignatures, AcceptNoMoreThanTheEngines)
{
	static_assert(!bSelectionAmongEngineHeaders);
	static_assert(ListsSelectedActors<USelection>);
	static_assert(!ListsSelectedActors<const USelection>);
	static_assert(std::is_constructible_v<FSelectionIterator, USelection&>);
	static_assert(!std::is_constructible_v<FSelectionIterator, const USelection&>);
	static_assert(
	    std::is_same_v<decltype(std::declval<const FEditorViewportClient&>().GetViewLocation()), const FVector&>);
	static_assert(
	    std::is_same_v<decltype(std::declval<const FEditorViewportClient&>().GetViewRotation()), const FRotator&>);
}
