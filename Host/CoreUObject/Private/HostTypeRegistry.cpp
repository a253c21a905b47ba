/*
 * Keeps the reflected type objects (classes, structures and enumerations) keyed by C++ type, and
 * serves them through FHostTypeLookup. Each FHostTypeRegistration queues a package callback. The
 * first lookup that misses runs every queued callback in order; each callback builds types through
 * CreateClass, CreateStruct and CreateEnum, which record the type and then apply any waiting
 * fixups, such as super links. Lookups first try a lock-free index, and only on a miss take the
 * recursive mutex and the map. When a registration is destroyed, its unrun callbacks are dropped,
 * and its types are made unfindable, renamed, unrooted and marked garbage.
 */
#include "Host/HostReflection.h"

#include "Host/HostObjectLiveness.h"
#include "HostObjectTable.h"
#include "UObject/Interface.h"
#include "UObject/WeakObjectPtr.h"

#include <atomic>
#include <cstring>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace
{
	// Flags a class copies from its super once the super link resolves in CreateClass.
	constexpr EClassFlags InheritedClassFlags = CLASS_Transient | CLASS_Optional | CLASS_DefaultConfig | CLASS_Config |
	                                            CLASS_PerObjectConfig | CLASS_NotPlaceable | CLASS_Const |
	                                            CLASS_Deprecated | CLASS_DefaultToInstanced | CLASS_ProjectUserConfig;

	// Given to the start-up package and to every object made through NewTypeObject, via the
	// construction context.
	constexpr EObjectFlags TypeObjectFlags = RF_Public | RF_Standalone | RF_MarkAsNative | RF_MarkAsRootSet;

	/**
	 * Type objects by C++ type name, readable without a lock: StaticClass, Cast and IsA run on worker
	 * threads (millions of times per render), while types are added only at module load. Writers hold
	 * the registry's mutex. Entries are never freed: a name stays for the process (a module that
	 * unloads clears the value, and finds its entry again when it loads once more), because a
	 * std::type_info of an unloaded library must never be read.
	 */
	class FTypeIndex
	{
	public:
		// Probing the address table stops at the first empty key, which is sound because keys are
		// never removed, only their values nulled.
		UObject* Find(const std::type_info& Type) const
		{
			// First by the address of the type_info the registering library used (the common case:
			// one address per type), then by name, which every library's type_info agrees on.
			for (size_t Probe = 0, Start = AddressHash(&Type); Probe < Capacity; ++Probe)
			{
				// Capacity is a power of two, so the mask does the work of a modulo; for example,
				// Start 16390 wraps to slot 6.
				const FAddressEntry& Entry = ByAddress[(Start + Probe) & (Capacity - 1)];
				const void* Key = Entry.Key.load(std::memory_order_acquire);
				if (Key == &Type)
				{
					if (UObject* Value = Entry.Value.load(std::memory_order_acquire))
					{
						return Value;
					}
					// A matching address with a null value is a type cleared at unload, so the
					// lookup falls back to the name, which a reload may have set again.
					break;
				}
				if (!Key)
				{
					break;
				}
			}
			// Names are compared without the local-type '*' marker, so the same type seen from two
			// libraries shares one entry.
			const std::string_view Name = Normalize(Type.name());
			const size_t Hash = std::hash<std::string_view>()(Name);
			for (size_t Probe = 0; Probe < Capacity; ++Probe)
			{
				const FEntry& Entry = Entries[(Hash + Probe) & (Capacity - 1)];
				const char* EntryName = Entry.Name.load(std::memory_order_acquire);
				// An empty name slot ends the chain, so the name was never registered.
				if (!EntryName)
				{
					return nullptr;
				}
				// The stored hash is checked first, so a string compare runs only on a likely
				// match.
				if (Entry.Hash == Hash && Name == EntryName)
				{
					// This can be null when the type's library unloaded and Clear ran.
					return Entry.Value.load(std::memory_order_acquire);
				}
			}
			return nullptr;
		}

		/** Sets the type object of Type, by address and by name. */
		void Set(const std::type_info& Type, UObject* Value)
		{
			// Reuses the slot already holding this address, or else takes the first empty one.
			for (size_t Probe = 0, Start = AddressHash(&Type); Probe < Capacity; ++Probe)
			{
				FAddressEntry& Entry = ByAddress[(Start + Probe) & (Capacity - 1)];
				const void* Key = Entry.Key.load(std::memory_order_acquire);
				if (!Key || Key == &Type)
				{
					// The value is stored before the key, both with release, so a reader whose
					// acquire load sees the key also sees the value.
					Entry.Value.store(Value, std::memory_order_release);
					Entry.Key.store(&Type, std::memory_order_release);
					break;
				}
			}
			// The name entry is always written as well, so lookups through another library's
			// type_info still succeed.
			SetByName(Type.name(), Value);
		}

		/** Forgets a type object whose library unloads (its type_info addresses may be reused). */
		void Clear(const char* TypeName, UObject* Value)
		{
			// Every slot is scanned because only the value is known here; the key stays put so
			// probe chains through this slot keep working.
			for (FAddressEntry& Entry : ByAddress)
			{
				if (Entry.Value.load(std::memory_order_acquire) == Value)
				{
					Entry.Value.store(nullptr, std::memory_order_release);
				}
			}
			SetByName(TypeName, nullptr);
		}

	private:
		static size_t AddressHash(const void* Address)
		{
			// Multiplies the address and keeps the bits from 40 up; the callers' mask then uses
			// bits 40 to 53 of the product as the start slot.
			return size_t((uint64(reinterpret_cast<UPTRINT>(Address)) * 0x9E3779B97F4A7C15ull) >> 40);
		}

		/** Sets (or, with null, clears) the type object of the type of that mangled name. */
		void SetByName(const char* TypeName, UObject* Value)
		{
			const std::string_view Name = Normalize(TypeName);
			const size_t Hash = std::hash<std::string_view>()(Name);
			for (size_t Probe = 0; Probe < Capacity; ++Probe)
			{
				FEntry& Entry = Entries[(Hash + Probe) & (Capacity - 1)];
				const char* EntryName = Entry.Name.load(std::memory_order_acquire);
				if (!EntryName)
				{
					// Count grows only for new names, and it is kept under half the capacity so
					// chains stay short and an empty slot is always found.
					checkf(++Count < Capacity / 2, TEXT("Too many reflected types"));
					// The name is copied because the type_info string may belong to a library that
					// unloads; the copy is never freed.
					char* Copy = new char[Name.size() + 1];
					std::memcpy(Copy, Name.data(), Name.size());
					Copy[Name.size()] = 0;
					// Hash and value are written before the name is published with release, so a
					// reader that acquires the name sees both.
					Entry.Hash = Hash;
					Entry.Value.store(Value, std::memory_order_release);
					Entry.Name.store(Copy, std::memory_order_release);
					return;
				}
				if (Entry.Hash == Hash && Name == EntryName)
				{
					// Re-registering or clearing an existing name only swaps the value; the name
					// slot stays taken.
					Entry.Value.store(Value, std::memory_order_release);
					return;
				}
			}
		}

		// Must stay a power of two for the masks in every probe loop.
		static constexpr size_t Capacity = 16384;
		struct FAddressEntry
		{
			std::atomic<const void*> Key{nullptr};
			std::atomic<UObject*> Value{nullptr};
		};
		struct FEntry
		{
			std::atomic<const char*> Name{nullptr};
			size_t Hash = 0;
			std::atomic<UObject*> Value{nullptr};
		};
		/** The mangled name; a leading '*' only marks a type local to one library. */
		static std::string_view Normalize(const char* Name) { return std::string_view(*Name == '*' ? Name + 1 : Name); }

		FEntry Entries[Capacity];
		FAddressEntry ByAddress[Capacity];
		// Written only by SetByName, which runs under the registry mutex.
		size_t Count = 0;
	};

	/** The registry: type objects by C++ type, registrations not yet run, links waiting for their type. */
	class FHostTypeRegistry
	{
	public:
		// The registry is made on first use and never destroyed, so registration destructors that
		// run late in shutdown still find it. Bootstrap runs once, inside this initializer.
		static FHostTypeRegistry& Get()
		{
			static FHostTypeRegistry* Registry = []
			{
				FHostTypeRegistry* Created = new FHostTypeRegistry();
				Created->Bootstrap();
				return Created;
			}();
			return *Registry;
		}

		struct FPending
		{
			// Passed to FHostReflection::Package when the callback finally runs.
			FString PackageName;
			void (*Register)(FHostPackageBuilder&);
			// The registration that queued this entry; its destructor uses it to drop unrun
			// entries.
			const FHostTypeRegistration* Owner;
		};
		struct FFixup
		{
			// The type this fixup waits for; it applies once that type appears in Types.
			std::type_index Type;
			std::function<void(UObject*)> Apply;
		};

		// Recursive because Register callbacks call CreateClass and similar functions, which lock
		// again while FlushPending already holds the lock.
		std::recursive_mutex Mutex;
		// Holds every registered type; Index mirrors it for lock-free reads.
		std::unordered_map<std::type_index, UObject*> Types;
		FTypeIndex Index;
		std::vector<FPending> Pending;
		std::vector<FFixup> Fixups;
		// Records which registration made each type, so that registration's destructor can retire
		// exactly those types.
		std::vector<std::pair<const FHostTypeRegistration*, UObject*>> Created;
		// Set only while a Register callback runs, so AddType can tag each type it creates with
		// its owner.
		const FHostTypeRegistration* CurrentOwner = nullptr;

		/** The type object of Type, running pending registrations when it is not known yet. */
		UObject* Find(const std::type_info& Type)
		{
			// The fast path takes no lock; most lookups after start-up end here.
			if (UObject* Known = Index.Find(Type))
			{
				return Known;
			}
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			auto Found = Types.find(std::type_index(Type));
			if (Found == Types.end())
			{
				// A miss runs all pending registrations, not just the one that defines Type.
				FlushPending();
				Found = Types.find(std::type_index(Type));
			}
			return Found == Types.end() ? nullptr : Found->second;
		}

		void FlushPending()
		{
			while (!Pending.empty())
			{
				// The entry is copied and erased before running, because Register may queue more
				// entries or re-enter FlushPending through Find; erasing first keeps it from
				// running twice.
				const FPending Next = Pending.front();
				Pending.erase(Pending.begin());
				// Saved and restored so nested flushes attribute types to the right owner.
				const FHostTypeRegistration* PreviousOwner = CurrentOwner;
				CurrentOwner = Next.Owner;
				FHostPackageBuilder Builder = FHostReflection::Package(*Next.PackageName);
				Next.Register(Builder);
				CurrentOwner = PreviousOwner;
				// Fixups resolve after each package, so later packages see earlier links.
				ResolveFixups();
			}
			// Also resolves fixups when nothing was pending.
			ResolveFixups();
		}

		void ResolveFixups()
		{
			for (size_t Index = 0; Index < Fixups.size();)
			{
				const auto Found = Types.find(Fixups[Index].Type);
				if (Found != Types.end())
				{
					// The callback is copied and erased before it runs, because Apply may push new
					// fixups and invalidate the element. Index is not advanced, since the next
					// fixup now sits at this position.
					const std::function<void(UObject*)> Apply = Fixups[Index].Apply;
					Fixups.erase(Fixups.begin() + Index);
					Apply(Found->second);
				}
				else
				{
					++Index;
				}
			}
		}

		void AddType(const std::type_info& Type, UObject* Object)
		{
			// Registering the same C++ type twice is fatal.
			checkf(Types.find(std::type_index(Type)) == Types.end(), TEXT("%s is registered twice"),
			       *Object->GetName());
			Types[std::type_index(Type)] = Object;
			Index.Set(Type, Object);
			// CurrentOwner is null outside a Register callback, so such types belong to no
			// registration and are never retired.
			Created.emplace_back(CurrentOwner, Object);
		}

		/** Makes a type object inside Package with the class ClassOfType (null during start-up). */
		template <class T> T* NewTypeObject(UClass* ClassOfType, UObject* Package, const FString& Name)
		{
			// Two types with one name in one package are fatal; this is why retired types are
			// renamed.
			checkf(!FHostObjectTable::Get().FindByName(Package, Name), TEXT("A type named %s already exists in %s"),
			       *Name, *Package->GetName());
			FHostObjectTable::FContext Context;
			Context.Class = ClassOfType;
			Context.Outer = Package;
			Context.Name = Name;
			Context.Flags = TypeObjectFlags;
			// The UObject constructor pops this context, so new T() must come right after the push
			// with no other object construction in between.
			FHostObjectTable::PushContext(Context);
			return new T();
		}

	private:
		template <class T>
		UClass* BootClass(UPackage* Package, const TCHAR* Name, UClass* Super, std::vector<UObject*>& Made)
		{
			UClass* Class = NewTypeObject<UClass>(nullptr, Package, FString(Name));
			// Abstract types get no constructor.
			if constexpr (!std::is_abstract_v<T>)
			{
				Class->ClassConstructor = []() -> UObject* { return new T(); };
			}
			Class->ClassFlags = CLASS_Native;
			Class->SetSuperStruct(Super);
			Class->SetPropertiesSize(int32(sizeof(T)));
			Class->ClassAddReferencedObjects = &T::AddReferencedObjects;
			// Bypasses AddType, so the core classes have no duplicate check and no owner, and are
			// never retired.
			Types[std::type_index(typeid(T))] = Class;
			Index.Set(typeid(T), Class);
			Made.push_back(Class);
			return Class;
		}

		/** The classes of the object model itself, made before UClass exists as a class. */
		void Bootstrap()
		{
			// The package is built with no class yet, since UClass does not exist at this point;
			// its class is set at the end.
			FHostObjectTable::FContext Context;
			Context.Name = TEXT("/Script/CoreUObject");
			Context.Flags = TypeObjectFlags;
			FHostObjectTable::PushContext(Context);
			UPackage* Package = new UPackage();
			Package->SetPackageFlags(PKG_CompiledIn);

			std::vector<UObject*> Made;
			UClass* Object = BootClass<UObject>(Package, TEXT("Object"), nullptr, Made);
			UClass* Field = BootClass<UField>(Package, TEXT("Field"), Object, Made);
			UClass* Struct = BootClass<UStruct>(Package, TEXT("Struct"), Field, Made);
			UClass* Class = BootClass<UClass>(Package, TEXT("Class"), Struct, Made);
			BootClass<UScriptStruct>(Package, TEXT("ScriptStruct"), Struct, Made);
			BootClass<UFunction>(Package, TEXT("Function"), Struct, Made);
			BootClass<UEnum>(Package, TEXT("Enum"), Field, Made);
			UClass* PackageClass = BootClass<UPackage>(Package, TEXT("Package"), Object, Made);
			UClass* Interface = BootClass<UInterface>(Package, TEXT("Interface"), Object, Made);
			Interface->ClassFlags |= CLASS_Interface | CLASS_Abstract;

			// Classes can be assigned only now that the Class type object exists.
			FHostObjectTable::SetClass(Package, PackageClass);
			for (UObject* Made1 : Made)
			{
				FHostObjectTable::SetClass(Made1, Class);
				// Every core class may live inside any object.
				static_cast<UClass*>(Made1)->ClassWithin = Object;
			}
		}
	};

	std::function<bool()> MakeLivenessCheck(const void* Object)
	{
		// Pointers the object table does not know count as always alive.
		if (!FHostObjectTable::Get().IsInTable(Object))
		{
			return [] { return true; };
		}
		const FWeakObjectPtr Weak(static_cast<const UObject*>(Object));
		// The weak pointer goes invalid once the object leaves the table or becomes garbage, so a
		// bound delegate stops firing.
		return [Weak] { return Weak.IsValid(); };
	}

	// Delegates bound to objects ask the object table whether their object still lives.
	const bool GLivenessHookInstalled = []
	{
		FHostObjectLiveness::SetHook(&MakeLivenessCheck);
		return true;
	}();

	FString TypeName(const std::type_info& Type, const TCHAR* CppName)
	{
		// Falls back to the mangled type name when no C++ name was given.
		return CppName ? FString(CppName) : FString(Type.name());
	}
} // namespace

// Asserts if the type is still missing after pending registrations run. The result is cast without
// checking its kind, so Type must be a registered class.
UClass* FHostTypeLookup::ClassOf(const std::type_info& Type, const TCHAR* CppName)
{
	UObject* Found = FHostTypeRegistry::Get().Find(Type);
	checkf(Found != nullptr, TEXT("Class %s is not registered (FHostPackageBuilder::Class)"), *TypeName(Type, CppName));
	return static_cast<UClass*>(Found);
}

UScriptStruct* FHostTypeLookup::StructOf(const std::type_info& Type, const TCHAR* CppName)
{
	UObject* Found = FHostTypeRegistry::Get().Find(Type);
	checkf(Found != nullptr, TEXT("Structure %s is not registered (FHostPackageBuilder::Struct)"),
	       *TypeName(Type, CppName));
	return static_cast<UScriptStruct*>(Found);
}

UEnum* FHostTypeLookup::EnumOf(const std::type_info& Type, const TCHAR* CppName)
{
	UObject* Found = FHostTypeRegistry::Get().Find(Type);
	checkf(Found != nullptr, TEXT("Enumeration %s is not registered (FHostPackageBuilder::Enum)"),
	       *TypeName(Type, CppName));
	return static_cast<UEnum*>(Found);
}

UPackage* FHostTypeLookup::PackageOfType(const std::type_info& Type)
{
	// A class's outermost object is the package it was created in.
	return ClassOf(Type, nullptr)->GetOutermost();
}

UObject* FHostTypeLookup::FindType(const std::type_info& Type)
{
	return FHostTypeRegistry::Get().Find(Type);
}

FHostPackageBuilder FHostReflection::Package(const TCHAR* PackageName)
{
	// Forces the bootstrap first, so CreatePackage finds the Package class.
	FHostTypeRegistry::Get();
	UPackage* Package = CreatePackage(PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	// Rooted, so the package survives collection.
	Package->AddToRoot();
	return FHostPackageBuilder(Package);
}

UScriptStruct* FHostReflection::CreateStruct(UPackage* Package, const TCHAR* Name, const std::type_info& Type,
                                             int32 Size, const FHostTypeOps& Ops, const std::type_info* SuperType)
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	UScriptStruct* Struct = Registry.NewTypeObject<UScriptStruct>(UScriptStruct::StaticClass(), Package, FString(Name));
	Struct->SetPropertiesSize(Size);
	Struct->SetStructOps(Ops);
	Registry.AddType(Type, Struct);
	if (SuperType)
	{
		// The super may not be registered yet; ResolveType defers the link until it is.
		ResolveType(*SuperType, [Struct](UObject* Super) { Struct->SetSuperStruct(static_cast<UStruct*>(Super)); });
	}
	// The new struct may itself be the type that earlier fixups wait for.
	Registry.ResolveFixups();
	return Struct;
}

UClass* FHostReflection::CreateClass(UPackage* Package, const TCHAR* Name, const std::type_info& Type, int32 Size,
                                     UClass::FClassConstructor Constructor, const std::type_info* SuperType)
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	UClass* Class = Registry.NewTypeObject<UClass>(UClass::StaticClass(), Package, FString(Name));
	Class->SetPropertiesSize(Size);
	Class->ClassConstructor = Constructor;
	Class->ClassFlags = CLASS_Native;
	// Defaults to Object; a super with a ClassWithin overrides this once the link resolves.
	Class->ClassWithin = UObject::StaticClass();
	Registry.AddType(Type, Class);
	if (SuperType)
	{
		ResolveType(*SuperType,
		            [Class](UObject* SuperObject)
		            {
			            UClass* Super = static_cast<UClass*>(SuperObject);
			            Class->SetSuperStruct(Super);
			            // For example, a super marked CLASS_Config makes this class CLASS_Config
			            // too, while a super's CLASS_Abstract is not copied.
			            Class->ClassFlags |= Super->ClassFlags & InheritedClassFlags;
			            if (Super->ClassWithin)
			            {
				            Class->ClassWithin = Super->ClassWithin;
			            }
		            });
	}
	Registry.ResolveFixups();
	return Class;
}

UEnum* FHostReflection::CreateEnum(UPackage* Package, const TCHAR* Name, const std::type_info& Type,
                                   UEnum::ECppForm Form)
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	UEnum* Enum = Registry.NewTypeObject<UEnum>(UEnum::StaticClass(), Package, FString(Name));
	Enum->SetCppForm(Form);
	Registry.AddType(Type, Enum);
	Registry.ResolveFixups();
	return Enum;
}

UFunction* FHostReflection::CreateFunction(UClass* Owner, const TCHAR* Name, FNativeFuncPtr Func, EFunctionFlags Flags)
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	// Functions live inside their owner class and are not entered in Types, so lookups by C++ type
	// never find them.
	UFunction* Function = Registry.NewTypeObject<UFunction>(UFunction::StaticClass(), Owner, FString(Name));
	Function->FunctionFlags = Flags;
	Function->SetNativeFunc(Func);
	Owner->AddFunction(Function);
	return Function;
}

void FHostReflection::ProcessPendingRegistrations()
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	Registry.FlushPending();
}

void FHostReflection::ResolveType(const std::type_info& Type, std::function<void(UObject*)> Apply)
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	// Applies immediately if the type is known; otherwise the callback is queued without flushing
	// pending registrations.
	const auto Found = Registry.Types.find(std::type_index(Type));
	if (Found != Registry.Types.end())
	{
		Apply(Found->second);
		return;
	}
	Registry.Fixups.push_back({std::type_index(Type), std::move(Apply)});
}

void FHostStructBuilderBase::AddProperty(FProperty* Property)
{
	Struct->AddProperty(Property);
	LastProperty = Property;
	// Clearing LastFunction sends the following AddMeta calls to this property.
	LastFunction = nullptr;
}

void FHostStructBuilderBase::AddMeta(const TCHAR* Key, const TCHAR* Value)
{
	// Metadata goes to the last added property, else the last function, else the struct itself.
	if (LastProperty)
	{
		LastProperty->SetMetaData(Key, FString(Value));
	}
	else if (LastFunction)
	{
		LastFunction->SetMetaData(Key, FString(Value));
	}
	else
	{
		Struct->SetMetaData(Key, FString(Value));
	}
}

void FHostStructBuilderBase::AddTypeMeta(const TCHAR* Key, const TCHAR* Value)
{
	Struct->SetMetaData(Key, FString(Value));
}

FHostEnumBuilder& FHostEnumBuilder::Value(const TCHAR* ShortName, int64 InValue)
{
	Enum->AddEntry(FString(ShortName), InValue);
	// Meta then targets index NumEnums() - 2; for example, a NumEnums of 2 after the first Value
	// gives index 0.
	LastIndex = Enum->NumEnums() - 2;
	return *this;
}

FHostEnumBuilder& FHostEnumBuilder::Meta(const TCHAR* Key, const TCHAR* InValue)
{
	Enum->SetMetaData(Key, FString(InValue), LastIndex);
	return *this;
}

FHostEnumBuilder& FHostEnumBuilder::TypeMeta(const TCHAR* Key, const TCHAR* InValue)
{
	// INDEX_NONE attaches the metadata to the enumeration rather than to an entry.
	Enum->SetMetaData(Key, FString(InValue), INDEX_NONE);
	return *this;
}

FHostTypeRegistration::FHostTypeRegistration(const TCHAR* PackageName, void (*Register)(FHostPackageBuilder& Package))
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	// Only queued; it runs at the first lookup miss or at ProcessPendingRegistrations.
	Registry.Pending.push_back({FString(PackageName), Register, this});
}

FHostTypeRegistration::~FHostTypeRegistration()
{
	FHostTypeRegistry& Registry = FHostTypeRegistry::Get();
	std::lock_guard<std::recursive_mutex> Lock(Registry.Mutex);
	// Drops this registration's callbacks that have not run yet.
	for (size_t Index = 0; Index < Registry.Pending.size();)
	{
		if (Registry.Pending[Index].Owner == this)
		{
			Registry.Pending.erase(Registry.Pending.begin() + Index);
		}
		else
		{
			++Index;
		}
	}
	// The types stay allocated (their code is going away with the library) but can no longer be found.
	for (const auto& Entry : Registry.Created)
	{
		if (Entry.first != this)
		{
			continue;
		}
		// Linear search, since Types is keyed by C++ type, not by object.
		for (auto It = Registry.Types.begin(); It != Registry.Types.end(); ++It)
		{
			if (It->second == Entry.second)
			{
				// Clearing Index too is required; otherwise the lock-free path would keep
				// returning the retired type.
				Registry.Index.Clear(It->first.name(), It->second);
				Registry.Types.erase(It);
				break;
			}
		}
		// A fresh unique name frees the old one, so a reloaded library can create a type of the
		// same name without tripping NewTypeObject's name check.
		Entry.second->Rename(nullptr, nullptr);
		// Unrooting must come first, because MarkAsGarbage ignores rooted objects.
		Entry.second->RemoveFromRoot();
		Entry.second->MarkAsGarbage();
	}
}
