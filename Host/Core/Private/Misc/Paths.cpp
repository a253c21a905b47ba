#include "Misc/Paths.h"

#include "HAL/HostFileSystem.h"
#include "Host/HostProject.h"
#include "Misc/Guid.h"

#include <unistd.h>
#include <vector>

namespace
{
	bool IsSeparator(wchar_t C)
	{
		return C == L'/' || C == L'\\';
	}

	// Start of the file-name part: just after the last slash of either kind.
	size_t LeafStart(const std::wstring& Path)
	{
		const size_t Slash = Path.find_last_of(L"/\\");
		return Slash == std::wstring::npos ? 0 : Slash + 1;
	}

	std::wstring CurrentDirectory()
	{
		std::error_code Error;
		const std::filesystem::path Cwd = std::filesystem::current_path(Error);
		return Error ? std::wstring(L"/") : UE::HostFiles::FromPath(Cwd).GetStdString();
	}

	// Folds runs of slashes into one, keeping a leading "//" (a network path).
	std::wstring RemoveDuplicateSlashes(const std::wstring& Path)
	{
		std::wstring Out;
		Out.reserve(Path.size());
		for (size_t Index = 0; Index < Path.size(); ++Index)
		{
			if (Path[Index] == L'/' && !Out.empty() && Out.back() == L'/' && Index > 1)
			{
				continue;
			}
			Out += Path[Index];
		}
		return Out;
	}
} // namespace

FString FPaths::ProjectDir()
{
	return FHostProject::GetProjectDir();
}

FString FPaths::ProjectSavedDir()
{
	return ProjectDir() + TEXT("Saved/");
}

FString FPaths::ProjectIntermediateDir()
{
	return ProjectDir() + TEXT("Intermediate/");
}

FString FPaths::ProjectContentDir()
{
	return ProjectDir() + TEXT("Content/");
}

FString FPaths::ProjectConfigDir()
{
	return ProjectDir() + TEXT("Config/");
}

FString FPaths::ProjectPluginsDir()
{
	return ProjectDir() + TEXT("Plugins/");
}

FString FPaths::ProjectLogDir()
{
	return ProjectSavedDir() + TEXT("Logs/");
}

FString FPaths::EngineDir()
{
	return FHostProject::GetEngineDir();
}

bool FPaths::FileExists(const FString& Path)
{
	std::error_code Error;
	return !Path.IsEmpty() && std::filesystem::is_regular_file(UE::HostFiles::ToPath(Path), Error);
}

bool FPaths::DirectoryExists(const FString& Path)
{
	std::error_code Error;
	return !Path.IsEmpty() && std::filesystem::is_directory(UE::HostFiles::ToPath(Path), Error);
}

bool FPaths::IsRelative(const FString& Path)
{
	const std::wstring& P = Path.GetStdString();
	if (P.empty())
	{
		return true;
	}
	if (IsSeparator(P[0]))
	{
		return false;
	}
	const bool bDrive =
	    P.size() >= 2 && P[1] == L':' && ((P[0] >= L'A' && P[0] <= L'Z') || (P[0] >= L'a' && P[0] <= L'z'));
	return !bDrive;
}

void FPaths::NormalizeFilename(FString& Path)
{
	std::wstring P = Path.GetStdString();
	for (wchar_t& C : P)
	{
		if (C == L'\\')
		{
			C = L'/';
		}
	}
	Path = FString(std::move(P));
}

void FPaths::NormalizeDirectoryName(FString& Path)
{
	NormalizeFilename(Path);
	std::wstring P = Path.GetStdString();
	while (P.size() > 1 && P.back() == L'/' && !(P.size() == 3 && P[1] == L':'))
	{
		P.pop_back();
	}
	Path = FString(std::move(P));
}

bool FPaths::CollapseRelativeDirectories(FString& Path)
{
	const std::wstring& P = Path.GetStdString();
	const bool bLeadingSlash = !P.empty() && P[0] == L'/';
	const bool bTrailingSlash = P.size() > 1 && P.back() == L'/';

	std::vector<std::wstring> Segments;
	size_t Start = bLeadingSlash ? 1 : 0;
	while (Start <= P.size())
	{
		size_t End = P.find(L'/', Start);
		if (End == std::wstring::npos)
		{
			End = P.size();
		}
		const std::wstring Segment = P.substr(Start, End - Start);
		if (Segment == L"..")
		{
			// A drive ("C:") is a root too: nothing can be collapsed into it.
			if (Segments.empty() || Segments.back() == L".." ||
			    (Segments.size() == 1 && Segments[0].size() == 2 && Segments[0][1] == L':'))
			{
				return false;
			}
			Segments.pop_back();
		}
		else if (Segment != L"." && !(Segment.empty() && End == P.size()))
		{
			Segments.push_back(Segment);
		}
		Start = End + 1;
	}

	std::wstring Out = bLeadingSlash ? L"/" : L"";
	for (size_t Index = 0; Index < Segments.size(); ++Index)
	{
		if (Index > 0)
		{
			Out += L'/';
		}
		Out += Segments[Index];
	}
	if (bTrailingSlash && !Segments.empty())
	{
		Out += L'/';
	}
	Path = FString(std::move(Out));
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& Path)
{
	return ConvertRelativePathToFull(FString(CurrentDirectory()), Path);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& Path)
{
	FString Full = IsRelative(Path) ? Combine(BasePath, Path) : Path;
	NormalizeFilename(Full);
	Full = FString(RemoveDuplicateSlashes(Full.GetStdString()));
	CollapseRelativeDirectories(Full);
	return Full;
}

void FPaths::MakeStandardFilename(FString& Path)
{
	Path = ConvertRelativePathToFull(Path);
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	const std::wstring& P = Path.GetStdString();
	return FString(P.substr(LeafStart(P)));
}

FString FPaths::GetBaseFilename(const FString& Path, bool bRemovePath)
{
	std::wstring P = bRemovePath ? GetCleanFilename(Path).GetStdString() : Path.GetStdString();
	const size_t Dot = P.find_last_of(L'.');
	if (Dot != std::wstring::npos && Dot >= LeafStart(P))
	{
		P.resize(Dot);
	}
	return FString(std::move(P));
}

FString FPaths::GetPath(const FString& Path)
{
	const std::wstring& P = Path.GetStdString();
	const size_t Slash = P.find_last_of(L"/\\");
	return Slash == std::wstring::npos ? FString() : FString(P.substr(0, Slash));
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const std::wstring& P = Path.GetStdString();
	const size_t Dot = P.find_last_of(L'.');
	if (Dot == std::wstring::npos || Dot < LeafStart(P))
	{
		return FString();
	}
	return FString(P.substr(bIncludeDot ? Dot : Dot + 1));
}

FString FPaths::CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix, const TCHAR* Extension)
{
	for (;;)
	{
		const FString Name = FString(Prefix ? Prefix : TEXT("")) + FGuid::NewGuid().ToString() +
		                     FString(Extension ? Extension : TEXT(""));
		const FString Candidate = Combine(Path ? Path : TEXT(""), *Name);
		std::error_code Error;
		if (!std::filesystem::exists(UE::HostFiles::ToPath(Candidate), Error))
		{
			return Candidate;
		}
	}
}

void FPaths::CombineInto(FString& Out, const TCHAR* Part)
{
	if (!Part || !*Part)
	{
		return;
	}
	std::wstring Joined = Out.GetStdString();
	if (Joined.empty())
	{
		Joined = Part;
	}
	else
	{
		const bool bOutEnds = IsSeparator(Joined.back());
		const bool bPartStarts = IsSeparator(Part[0]);
		if (bOutEnds && bPartStarts)
		{
			++Part;
		}
		else if (!bOutEnds && !bPartStarts)
		{
			Joined += L'/';
		}
		Joined += Part;
	}
	Out = FString(std::move(Joined));
}
