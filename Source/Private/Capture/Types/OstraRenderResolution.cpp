#include "Capture/Types/OstraRenderResolution.h"

FIntPoint ResolutionToSize(EOstraRenderResolution Resolution)
{
	switch (Resolution)
	{
	case EOstraRenderResolution::Res_2K:
		return FIntPoint(2048, 1024);
	case EOstraRenderResolution::Res_8K:
		return FIntPoint(8192, 4096);
	default:
		return FIntPoint(4096, 2048);
	}
}
