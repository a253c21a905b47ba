#include "RecordTable.h"

#include "DurableFile.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace OstraReview
{
	RecordTable::RecordTable(std::filesystem::path InFolder) : Folder(std::move(InFolder)) {}

	void RecordTable::Load()
	{
		Records.clear();
		NextSequence = 1;
		if (Folder.empty())
		{
			return;
		}
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		for (const auto& Item : std::filesystem::directory_iterator(Folder, Error))
		{
			if (Item.is_regular_file() && Item.path().extension() == ".tmp")
			{
				// A record a stop cut off while it was written: its whole old file is still there.
				std::error_code Ignored;
				std::filesystem::remove(Item.path(), Ignored);
				continue;
			}
			if (!Item.is_regular_file() || Item.path().extension() != ".json")
			{
				continue;
			}
			std::ifstream Stream(Item.path(), std::ios::binary);
			const nlohmann::json File = nlohmann::json::parse(Stream, nullptr, false);
			// A damaged file is skipped rather than failing the whole start: the rest of the data stays usable.
			if (!File.is_object() || !File.contains("id") || !File["id"].is_string() || !File.contains("record"))
			{
				std::cerr << "[review-service] skipping unreadable record " << Item.path().filename() << "\n";
				continue;
			}
			const std::string Id = File["id"].get<std::string>();
			if (!IsValidId(Id) || FileNameFor(Id) + ".json" != Item.path().filename().string())
			{
				continue;
			}
			FEntry Entry;
			Entry.Sequence = File.contains("seq") && File["seq"].is_number_unsigned() ? File["seq"].get<uint64_t>() : 0;
			Entry.Record = File["record"];
			NextSequence = std::max(NextSequence, Entry.Sequence + 1);
			Records[Id] = std::move(Entry);
		}
	}

	const nlohmann::json* RecordTable::Find(const std::string& Id) const
	{
		const auto Found = Records.find(Id);
		return Found == Records.end() ? nullptr : &Found->second.Record;
	}

	bool RecordTable::Insert(const std::string& Id, nlohmann::json Record, bool bSyncToDisk)
	{
		WriteError.clear();
		if (!IsValidId(Id) || Records.count(Id) != 0)
		{
			return false;
		}
		FEntry Entry{NextSequence, std::move(Record)};
		if (!Persist(Id, Entry, bSyncToDisk))
		{
			return false;
		}
		++NextSequence;
		Records[Id] = std::move(Entry);
		return true;
	}

	bool RecordTable::Update(const std::string& Id, nlohmann::json Record)
	{
		WriteError.clear();
		const auto Found = Records.find(Id);
		if (Found == Records.end())
		{
			return false;
		}
		FEntry Entry{Found->second.Sequence, std::move(Record)};
		if (!Persist(Id, Entry))
		{
			return false;
		}
		Found->second = std::move(Entry);
		return true;
	}

	bool RecordTable::Erase(const std::string& Id)
	{
		if (Records.erase(Id) == 0)
		{
			return false;
		}
		if (!Folder.empty())
		{
			std::error_code Error;
			std::filesystem::remove(Folder / (FileNameFor(Id) + ".json"), Error);
		}
		return true;
	}

	size_t RecordTable::Clear()
	{
		std::vector<std::string> Ids;
		for (const auto& Item : Records)
		{
			Ids.push_back(Item.first);
		}
		for (const std::string& Id : Ids)
		{
			Erase(Id);
		}
		return Ids.size();
	}

	std::vector<const nlohmann::json*> RecordTable::All() const
	{
		std::vector<std::pair<uint64_t, const nlohmann::json*>> Ordered;
		Ordered.reserve(Records.size());
		for (const auto& [Id, Entry] : Records)
		{
			Ordered.emplace_back(Entry.Sequence, &Entry.Record);
		}
		std::sort(Ordered.begin(), Ordered.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
		std::vector<const nlohmann::json*> Out;
		Out.reserve(Ordered.size());
		for (const auto& Item : Ordered)
		{
			Out.push_back(Item.second);
		}
		return Out;
	}

	bool RecordTable::IsValidId(const std::string& Id)
	{
		if (Id.empty() || Id.size() > 128)
		{
			return false;
		}
		// The escaped file name must stay well inside the file system's 255-byte limit.
		return std::none_of(Id.begin(), Id.end(), [](char C) { return uint8_t(C) < 0x20 || C == 0x7F; }) &&
		       FileNameFor(Id).size() <= 240;
	}

	std::string RecordTable::FileNameFor(const std::string& Id)
	{
		// Ids come from clients: only a fixed safe alphabet reaches the file system, so no id can name
		// "..", a separator or a hidden file, and distinct ids always give distinct names.
		static const char Hex[] = "0123456789ABCDEF";
		std::string Out;
		for (const char C : Id)
		{
			const bool bSafe =
			    (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '_';
			if (bSafe)
			{
				Out += C;
			}
			else
			{
				Out += '%';
				Out += Hex[(uint8_t(C) >> 4) & 15];
				Out += Hex[uint8_t(C) & 15];
			}
		}
		return Out;
	}

	bool RecordTable::Persist(const std::string& Id, const FEntry& Entry, bool bSyncToDisk)
	{
		if (Folder.empty())
		{
			return true;
		}
		const nlohmann::json File = {{"id", Id}, {"seq", Entry.Sequence}, {"record", Entry.Record}};
		// Written whole beside the record and renamed over it, so that neither a crash nor a full disk ever
		// leaves less than the old record under its real name.
		WriteError = DurableFile::Write(Folder / (FileNameFor(Id) + ".json"), File.dump(1, '\t'), bSyncToDisk);
		return !WriteError;
	}
} // namespace OstraReview
