#include "Capture/OstraCaptureHelpers.h"

#include "Core/OstraEditorSubsystem.h"
#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/World.h"
#include "EngineUtils.h"

namespace OstraCapture
{
	bool NaturalNameLess(const FString& A, const FString& B)
	{
		int32 I = 0;
		int32 J = 0;
		while (I < A.Len() && J < B.Len())
		{
			if (FChar::IsDigit(A[I]) && FChar::IsDigit(B[J]))
			{
				// Long runs wrap as the 32-bit value they form; unsigned so that the wrap is defined.
				uint32 NumberA = 0;
				uint32 NumberB = 0;
				while (I < A.Len() && FChar::IsDigit(A[I]))
				{
					NumberA = NumberA * 10u + static_cast<uint32>(A[I++] - TEXT('0'));
				}
				while (J < B.Len() && FChar::IsDigit(B[J]))
				{
					NumberB = NumberB * 10u + static_cast<uint32>(B[J++] - TEXT('0'));
				}
				if (NumberA != NumberB)
				{
					return static_cast<int32>(NumberA) < static_cast<int32>(NumberB);
				}
				continue;
			}
			if (A[I] != B[J])
			{
				return A[I] < B[J];
			}
			++I;
			++J;
		}
		return A.Len() < B.Len();
	}

	FText GetResolutionLabel(EOstraRenderResolution Resolution)
	{
		const TCHAR* Short = Resolution == EOstraRenderResolution::Res_2K   ? TEXT("2K")
		                     : Resolution == EOstraRenderResolution::Res_8K ? TEXT("8K")
		                                                                    : TEXT("4K");
		const FIntPoint Size = ResolutionToSize(Resolution);
		return FText::AsCultureInvariant(FString::Printf(TEXT("%s (%d x %d)"), Short, Size.X, Size.Y));
	}

	FText GetExportFormatLabel(EOstraExportFormat Format)
	{
		switch (Format)
		{
		case EOstraExportFormat::Jpg:
			return FText::AsCultureInvariant(TEXT("JPG"));
		case EOstraExportFormat::Exr:
			return FText::AsCultureInvariant(TEXT("EXR"));
		default:
			return FText::AsCultureInvariant(TEXT("KTX2"));
		}
	}

	FString GetSelectionMismatchReason(UOstraEditorSubsystem& Subsystem)
	{
		auto Differ = [](const FString& A, const FString& B)
		{ return !A.IsEmpty() && !B.IsEmpty() && !A.Equals(B, ESearchCase::IgnoreCase); };
		if (Differ(Subsystem.ActiveAsset.ProjectId, Subsystem.ActiveProject.Id))
		{
			return TEXT("the selected asset does not belong to the active project");
		}
		if (Differ(Subsystem.ActiveProject.OrganisationId, Subsystem.ActiveOrganisation.Id))
		{
			return TEXT("the selected project does not belong to the active workspace");
		}
		if (Differ(Subsystem.ActiveAsset.OrganisationId, Subsystem.ActiveOrganisation.Id))
		{
			return TEXT("the selected asset does not belong to the active workspace");
		}
		return FString();
	}

	FString MakeNextActorName(UWorld* World, UClass* Class, const FString& Fallback, const FString& Prefix)
	{
		if (!World)
		{
			return Fallback;
		}
		int32 Count = 0;
		for (TActorIterator<AActor> It(World, Class); It; ++It)
		{
			++Count;
		}
		return FString::Printf(TEXT("%s_%s_%03d"), *World->GetMapName(), *Prefix, Count + 1);
	}

	FEditorViewportClient* FindPerspectiveViewportClient()
	{
		if (!GEditor)
		{
			return nullptr;
		}
		for (FEditorViewportClient* Client : GEditor->GetAllViewportClients())
		{
			if (Client && Client->IsPerspective())
			{
				return Client;
			}
		}
		return nullptr;
	}

	FVector GetViewportSpawnLocation(const FEditorViewportClient* Client, bool bBehind)
	{
		if (!Client)
		{
			return FVector::ZeroVector;
		}
		const double Distance = bBehind ? -15.0 : 15.0;
		return Client->GetViewLocation() + Distance * Client->GetViewRotation().Vector();
	}
} // namespace OstraCapture
