// Stands in for ostra_viewer in the launcher's tests: writes its working folder and each argument it
// was given, one per line, to "launch.txt" in its working folder.

#include <cstdio>
#include <unistd.h>

int main(int Argc, char** Argv)
{
	char Folder[4096] = {};
	if (!getcwd(Folder, sizeof(Folder)))
	{
		return 1;
	}
	FILE* Out = std::fopen("launch.txt.part", "w");
	if (!Out)
	{
		return 1;
	}
	std::fprintf(Out, "%s\n", Folder);
	for (int Index = 0; Index < Argc; ++Index)
	{
		std::fprintf(Out, "%s\n", Argv[Index]);
	}
	std::fclose(Out);
	// Appears whole: the test waits for the file's name, never reads half of it.
	return std::rename("launch.txt.part", "launch.txt") == 0 ? 0 : 1;
}
