// Per-call cost of the object model's hot paths (StaticClass, Cast, IsA, weak pointer reads), on one
// thread and on 8 at once, beside two baselines measured in the same run: a virtual call and an
// uncontended std::mutex lock/unlock (and, to show what a shared lock would cost, the same mutex
// shared by every thread). Run on demand: host_object_hotpath_benchmark [iterations per thread].

#include "CoreMinimal.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	constexpr int32 ObjectCount = 1024;

	struct FBase
	{
		virtual ~FBase() = default;
		virtual int32 Value() const { return 1; }
	};
	struct FDerived : FBase
	{
		int32 Value() const override { return 2; }
	};

	std::atomic<uint64> GSink{0};

	/** Nanoseconds per call of Body (which runs Iterations calls) on Threads threads at once. */
	double Measure(int32 Threads, uint64 Iterations, const std::function<uint64(int32 Thread, uint64 Count)>& Body)
	{
		std::atomic<int32> Ready{0};
		std::atomic<bool> Go{false};
		std::vector<std::thread> Workers;
		std::vector<double> Seconds(Threads);
		for (int32 Thread = 0; Thread < Threads; ++Thread)
		{
			Workers.emplace_back(
			    [&, Thread]
			    {
				    ++Ready;
				    while (!Go.load())
				    {
				    }
				    const auto Start = std::chrono::steady_clock::now();
				    GSink += Body(Thread, Iterations);
				    Seconds[Thread] = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
			    });
		}
		while (Ready.load() < Threads)
		{
		}
		Go = true;
		for (std::thread& Worker : Workers)
		{
			Worker.join();
		}
		double Slowest = 0;
		for (double Value : Seconds)
		{
			Slowest = std::max(Slowest, Value);
		}
		return Slowest * 1e9 / double(Iterations);
	}
} // namespace

int main(int argc, char** argv)
{
	const uint64 Iterations = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000000ull;

	// Objects of a three-level class chain (Class -> Struct -> Field -> Object), as the render's
	// component look-ups cast actors and components.
	std::vector<UObject*> Objects;
	std::vector<TWeakObjectPtr<UObject>> Weak;
	for (int32 Index = 0; Index < ObjectCount; ++Index)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Temp/Bench/P%d"), Index));
		Objects.push_back(Index % 2 ? (UObject*)Package : (UObject*)UPackage::StaticClass());
		Weak.emplace_back(Objects.back());
	}
	std::vector<FBase*> Virtuals;
	for (int32 Index = 0; Index < ObjectCount; ++Index)
	{
		Virtuals.push_back(Index % 2 ? (FBase*)new FDerived() : new FBase());
	}
	std::vector<std::mutex> OwnMutexes(64);
	std::mutex Shared;

	struct FCase
	{
		const char* Name;
		std::function<uint64(int32, uint64)> Body;
	};
	const FCase Cases[] = {
	    {"baseline: virtual call",
	     [&](int32, uint64 Count)
	     {
		     uint64 Sum = 0;
		     for (uint64 I = 0; I < Count; ++I)
			     Sum += Virtuals[I & (ObjectCount - 1)]->Value();
		     return Sum;
	     }},
	    {"baseline: std::mutex lock/unlock, uncontended",
	     [&](int32 Thread, uint64 Count)
	     {
		     uint64 Sum = 0;
		     std::mutex& Own = OwnMutexes[Thread * 8];
		     for (uint64 I = 0; I < Count; ++I)
		     {
			     Own.lock();
			     Sum += I;
			     Own.unlock();
		     }
		     return Sum;
	     }},
	    {"StaticClass()",
	     [&](int32, uint64 Count)
	     {
		     uint64 Sum = 0;
		     for (uint64 I = 0; I < Count; ++I)
			     Sum += uint64(UStruct::StaticClass()) >> 4;
		     return Sum;
	     }},
	    {"Cast<UStruct>",
	     [&](int32, uint64 Count)
	     {
		     uint64 Sum = 0;
		     for (uint64 I = 0; I < Count; ++I)
			     Sum += Cast<UStruct>(Objects[I & (ObjectCount - 1)]) != nullptr;
		     return Sum;
	     }},
	    {"IsA(UField)",
	     [&](int32, uint64 Count)
	     {
		     uint64 Sum = 0;
		     UClass* Field = UField::StaticClass();
		     for (uint64 I = 0; I < Count; ++I)
			     Sum += Objects[I & (ObjectCount - 1)]->IsA(Field);
		     return Sum;
	     }},
	    {"TWeakObjectPtr::Get",
	     [&](int32, uint64 Count)
	     {
		     uint64 Sum = 0;
		     for (uint64 I = 0; I < Count; ++I)
			     Sum += Weak[I & (ObjectCount - 1)].Get() != nullptr;
		     return Sum;
	     }},
	    {"contrast: one std::mutex shared by all threads",
	     [&](int32, uint64 Count)
	     {
		     uint64 Sum = 0;
		     for (uint64 I = 0; I < Count; ++I)
		     {
			     Shared.lock();
			     Sum += I;
			     Shared.unlock();
		     }
		     return Sum;
	     }},
	};

	std::printf("%-48s %14s %14s\n", "ns per call", "1 thread", "8 threads");
	for (const FCase& Case : Cases)
	{
		// The shared mutex is slow under contention: fewer iterations keep the run short.
		const uint64 Count = Case.Name[0] == 'c' ? Iterations / 10 : Iterations;
		const double Single = Measure(1, Count, Case.Body);
		const double Eight = Measure(8, Count, Case.Body);
		std::printf("%-48s %14.2f %14.2f\n", Case.Name, Single, Eight);
	}
	std::printf("(checksum %llu)\n", (unsigned long long)GSink.load());
	for (FBase* Virtual : Virtuals)
	{
		delete Virtual;
	}
	return 0;
}
