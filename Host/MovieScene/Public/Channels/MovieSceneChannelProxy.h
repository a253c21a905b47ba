#pragma once

// FMovieSceneChannelProxy: the keyed channels of a section, by channel type, in the section's order.

#include "CoreMinimal.h"

#include <typeindex>
#include <vector>

/** The channels a section exposes; the section owns them, the proxy only points at them. */
class FMovieSceneChannelProxy
{
public:
	FMovieSceneChannelProxy() = default;

	/** Adds a channel of type T after the others of that type. */
	template <typename T> void Add(T& Channel) { Entry(std::type_index(typeid(T))).push_back(&Channel); }

	/** Every channel of type T, in the order they were added. */
	template <typename T> TArrayView<T*> GetChannels() const
	{
		for (const FEntry& Found : Entries)
		{
			if (Found.Type == std::type_index(typeid(T)))
			{
				return TArrayView<T*>(reinterpret_cast<T**>(const_cast<void**>(Found.Channels.data())),
				                      int32(Found.Channels.size()));
			}
		}
		return TArrayView<T*>();
	}
	/** The channel of type T at Index, or null. */
	template <typename T> T* GetChannel(int32 Index) const
	{
		TArrayView<T*> Channels = GetChannels<T>();
		return Index >= 0 && Index < Channels.Num() ? Channels[Index] : nullptr;
	}
	int32 NumChannels() const
	{
		int32 Count = 0;
		for (const FEntry& Found : Entries)
		{
			Count += int32(Found.Channels.size());
		}
		return Count;
	}

private:
	struct FEntry
	{
		std::type_index Type;
		std::vector<void*> Channels;
	};

	std::vector<void*>& Entry(std::type_index Type)
	{
		for (FEntry& Found : Entries)
		{
			if (Found.Type == Type)
			{
				return Found.Channels;
			}
		}
		Entries.push_back(FEntry{Type, {}});
		return Entries.back().Channels;
	}

	std::vector<FEntry> Entries;
};
