#include "OstraGlb.h"

#include "OstraFiles.h"
#include "OstraJsonDepth.h"
#include "OstraStatus.h"
#include "ostra.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>

namespace ostra
{
	namespace
	{
		constexpr uint32_t GlbMagic = 0x46546C67; // "glTF"
		constexpr uint32_t ChunkJson = 0x4E4F534A;
		constexpr uint32_t ChunkBin = 0x004E4942;
		constexpr int MaxGlbJsonDepth = 128;

		uint32_t ReadU32(const std::string& Bytes, size_t Offset)
		{
			uint32_t V;
			std::memcpy(&V, Bytes.data() + Offset, 4);
			return V;
		}

		void AppendU32(std::string& Out, uint32_t V)
		{
			Out.append(reinterpret_cast<const char*>(&V), 4);
		}

		void AppendChunk(std::string& Out, uint32_t Type, std::string Data, char Pad)
		{
			while (Data.size() % 4 != 0)
			{
				Data.push_back(Pad);
			}
			AppendU32(Out, static_cast<uint32_t>(Data.size()));
			AppendU32(Out, Type);
			Out += Data;
		}
	} // namespace

	int NormalizeGlbBytes(const std::string& Bytes, const std::string& Name, std::string& Out)
	{
		const std::string Bad = "'" + Name + "' is not a valid GLB: ";
		if (Bytes.size() < 20 || ReadU32(Bytes, 0) != GlbMagic)
		{
			return Fail(OSTRA_E_FORMAT, Bad + "no GLB header");
		}
		if (ReadU32(Bytes, 4) != 2)
		{
			return Fail(OSTRA_E_FORMAT, Bad + "version " + std::to_string(ReadU32(Bytes, 4)) + " is not 2");
		}
		if (ReadU32(Bytes, 8) != Bytes.size())
		{
			return Fail(OSTRA_E_FORMAT, Bad + "its length field does not match the file size");
		}

		// Take the JSON chunk and the first binary chunk; other chunks carry nothing a viewer reads.
		std::string Json;
		std::string Bin;
		bool bHasJson = false;
		bool bHasBin = false;
		size_t Offset = 12;
		while (Offset + 8 <= Bytes.size())
		{
			const uint32_t Length = ReadU32(Bytes, Offset);
			const uint32_t Type = ReadU32(Bytes, Offset + 4);
			if (Length > Bytes.size() - Offset - 8)
			{
				return Fail(OSTRA_E_FORMAT, Bad + "a chunk runs past the end of the file");
			}
			const std::string Data = Bytes.substr(Offset + 8, Length);
			if (!bHasJson)
			{
				if (Type != ChunkJson)
				{
					return Fail(OSTRA_E_FORMAT, Bad + "the first chunk is not JSON");
				}
				Json = Data;
				bHasJson = true;
			}
			else if (Type == ChunkBin && !bHasBin)
			{
				Bin = Data;
				bHasBin = true;
			}
			Offset += 8 + static_cast<size_t>(Length);
		}
		if (!bHasJson)
		{
			return Fail(OSTRA_E_FORMAT, Bad + "no JSON chunk");
		}

		// Writing the document back recurses once per level: refuse a nesting no model needs.
		if (!JsonDepthWithin(Json, MaxGlbJsonDepth))
		{
			return Fail(OSTRA_E_FORMAT,
			            Bad + "its JSON nests deeper than " + std::to_string(MaxGlbJsonDepth) + " levels");
		}
		nlohmann::json Doc = nlohmann::json::parse(Json, nullptr, false);
		if (Doc.is_discarded() || !Doc.is_object())
		{
			return Fail(OSTRA_E_FORMAT, Bad + "its JSON chunk is not a JSON object");
		}
		const auto Buffers = Doc.find("buffers");
		if (Buffers != Doc.end() && Buffers->is_array() && !Buffers->empty())
		{
			const nlohmann::json& First = Buffers->front();
			if (First.is_object() && !First.contains("uri"))
			{
				const auto Length = First.find("byteLength");
				if (Length != First.end() && !Length->is_number_unsigned())
				{
					return Fail(OSTRA_E_FORMAT, Bad + "its first buffer's byteLength is not a count of bytes");
				}
				const uint64_t Declared = Length == First.end() ? 0 : Length->get<uint64_t>();
				if (!bHasBin || Declared > Bin.size())
				{
					return Fail(OSTRA_E_FORMAT, Bad + "its binary chunk is shorter than its first buffer");
				}
			}
		}

		// Members in sorted order and no white space: equal content gives equal bytes and hash.
		Out.clear();
		AppendU32(Out, GlbMagic);
		AppendU32(Out, 2);
		AppendU32(Out, 0);
		AppendChunk(Out, ChunkJson, Doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), ' ');
		if (bHasBin)
		{
			AppendChunk(Out, ChunkBin, Bin, '\0');
		}
		const uint32_t Total = static_cast<uint32_t>(Out.size());
		std::memcpy(&Out[8], &Total, 4);
		return 0;
	}

	int NormalizeGlb(const std::string& InPath, const std::string& OutPath, std::string& OutHash)
	{
		std::string Bytes;
		std::string Error;
		if (!ReadWholeFile(InPath, GlbFile, Bytes, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}
		std::string Out;
		if (const int Rc = NormalizeGlbBytes(Bytes, InPath, Out))
		{
			return Rc;
		}
		if (!WriteFileAtomic(OutPath, Out, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}
		OutHash = Sha256Hex(Out.data(), Out.size());
		return 0;
	}
} // namespace ostra
