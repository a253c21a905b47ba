#pragma once

// FMovieSceneDoubleChannel: a curve of double keys over frames, with a default for when it has none.

#include "CoreMinimal.h"
#include "Misc/FrameNumber.h"
#include "Misc/FrameTime.h"

#ifndef MOVIESCENE_API
#define MOVIESCENE_API
#endif

/** How a curve moves from a key to the next one. */
enum ERichCurveInterpMode : uint8
{
	RCIM_Linear = 0,
	RCIM_Constant = 1,
	RCIM_Cubic = 2,
	RCIM_None = 3,
};

/** One key's value and interpolation. */
struct FMovieSceneDoubleValue
{
	FMovieSceneDoubleValue() = default;
	explicit FMovieSceneDoubleValue(double InValue) : Value(InValue) {}

	double Value = 0.0;
	/** An ERichCurveInterpMode value. */
	uint8 InterpMode = RCIM_Cubic;

	friend bool operator==(const FMovieSceneDoubleValue& A, const FMovieSceneDoubleValue& B)
	{
		return A.Value == B.Value && A.InterpMode == B.InterpMode;
	}
};

/** The keys of a double channel, kept sorted by time. */
template <typename ValueType> class TMovieSceneChannelData
{
public:
	TMovieSceneChannelData(TArray<FFrameNumber>* InTimes, TArray<ValueType>* InValues)
	    : Times(InTimes), Values(InValues)
	{
	}

	/** Adds a key in time order (after the keys at the same time); its index. */
	int32 AddKey(FFrameNumber Time, const ValueType& Value)
	{
		int32 Index = 0;
		while (Index < Times->Num() && !(Time < (*Times)[Index]))
		{
			++Index;
		}
		Times->Insert(Time, Index);
		Values->Insert(Value, Index);
		return Index;
	}
	/** Replaces the key at Time, or adds one. */
	int32 UpdateOrAddKey(FFrameNumber Time, const ValueType& Value)
	{
		const int32 Existing = Times->IndexOfByKey(Time);
		if (Existing != INDEX_NONE)
		{
			(*Values)[Existing] = Value;
			return Existing;
		}
		return AddKey(Time, Value);
	}
	TArrayView<const FFrameNumber> GetTimes() const { return TArrayView<const FFrameNumber>(*Times); }
	TArrayView<const ValueType> GetValues() const { return TArrayView<const ValueType>(*Values); }
	void Reset()
	{
		Times->Reset();
		Values->Reset();
	}

private:
	TArray<FFrameNumber>* Times;
	TArray<ValueType>* Values;
};

/** A double curve: keys with linear, constant or cubic interpolation, and a default value. */
struct MOVIESCENE_API FMovieSceneDoubleChannel
{
	FMovieSceneDoubleChannel() = default;

	TMovieSceneChannelData<FMovieSceneDoubleValue> GetData()
	{
		return TMovieSceneChannelData<FMovieSceneDoubleValue>(&Times, &Values);
	}
	TArrayView<const FFrameNumber> GetTimes() const { return TArrayView<const FFrameNumber>(Times); }
	TArrayView<const FMovieSceneDoubleValue> GetValues() const
	{
		return TArrayView<const FMovieSceneDoubleValue>(Values);
	}
	int32 GetNumKeys() const { return Times.Num(); }

	/** The value at Time: the keys' curve, else the default; false when the channel has neither. */
	bool Evaluate(FFrameTime Time, double& OutValue) const;

	void SetDefault(double InDefaultValue)
	{
		DefaultValue = InDefaultValue;
		bHasDefaultValue = true;
	}
	TOptional<double> GetDefault() const
	{
		return bHasDefaultValue ? TOptional<double>(DefaultValue) : TOptional<double>();
	}
	void RemoveDefault() { bHasDefaultValue = false; }

	/** Adds a key that interpolates linearly to the next. */
	int32 AddLinearKey(FFrameNumber Time, double Value) { return AddKey(Time, Value, RCIM_Linear); }
	/** Adds a key that holds its value until the next. */
	int32 AddConstantKey(FFrameNumber Time, double Value) { return AddKey(Time, Value, RCIM_Constant); }
	/** Adds a key with smooth (automatic) tangents. */
	int32 AddCubicKey(FFrameNumber Time, double Value) { return AddKey(Time, Value, RCIM_Cubic); }

	TArray<FFrameNumber> Times;
	TArray<FMovieSceneDoubleValue> Values;
	double DefaultValue = 0.0;
	bool bHasDefaultValue = false;

private:
	int32 AddKey(FFrameNumber Time, double Value, uint8 Mode)
	{
		FMovieSceneDoubleValue Key(Value);
		Key.InterpMode = Mode;
		return GetData().AddKey(Time, Key);
	}
};
