/*
 * Keeps a process-wide table from a resource-object pointer to its decoded pixels, which the
 * renderer reads through Find. Register replaces any earlier entry for the same pointer and
 * Unregister drops it.
 */
#include "Host/HostSlateTextures.h"
#include <map>
#include <mutex>

namespace
{
	// Textures are made on worker threads too (decoded thumbnails), so the table is locked.
	std::mutex GTexturesMutex;
	std::map<const void*, TSharedPtr<const FHostSlateImage>> GTextures;
} // namespace

void FHostSlateTextures::Register(const void* ResourceObject, TSharedPtr<const FHostSlateImage> Pixels)
{
	std::lock_guard<std::mutex> Lock(GTexturesMutex);
	GTextures[ResourceObject] = Pixels;
}

void FHostSlateTextures::Unregister(const void* ResourceObject)
{
	std::lock_guard<std::mutex> Lock(GTexturesMutex);
	GTextures.erase(ResourceObject);
}

TSharedPtr<const FHostSlateImage> FHostSlateTextures::Find(const void* ResourceObject)
{
	std::lock_guard<std::mutex> Lock(GTexturesMutex);
	auto It = GTextures.find(ResourceObject);
	// A missing pointer yields null. A shared pointer is returned, so pixels being drawn stay
	// alive even if they are unregistered in the meantime.
	return It == GTextures.end() ? nullptr : It->second;
}
