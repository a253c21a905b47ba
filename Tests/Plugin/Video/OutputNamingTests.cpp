// Clip file names from the name template: tokens, their case, and names that must stay one file.

#include "Misc/DateTime.h"
#include "Video/Types/OstraVideoOutputNaming.h"

#include <gtest/gtest.h>

TEST(OutputNamingTest, TokensAreReplacedWhateverTheirCase)
{
	const FDateTime Date(2026, 9, 11);
	struct FCase
	{
		const TCHAR* Template;
		const TCHAR* Sequence;
		int32 Cut;
		int32 Version;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
	    {TEXT("{seq}_{cut}_v{version}"), TEXT("SEQ_Lobby"), 1, 43, TEXT("SEQ_Lobby_Cut1_v43")},
	    {TEXT("{seq}_{date}"), TEXT("SEQ_Lobby"), 2, 1, TEXT("SEQ_Lobby_20260911")},
	    {TEXT("{seq}_{bogus}"), TEXT("SEQ_Lobby"), 1, 1, TEXT("SEQ_Lobby_{bogus}")},
	    {TEXT(""), TEXT("SEQ_Lobby"), 1, 1, TEXT("")},
	    {TEXT("{SEQ}_{CUT}"), TEXT("A"), 3, 1, TEXT("A_Cut3")},
	    {TEXT("{Seq}_{Cut}_{VERSION}"), TEXT("A"), 10, 7, TEXT("A_Cut10_7")},
	    {TEXT("plain"), TEXT("A"), 1, 1, TEXT("plain")},
	    {TEXT("{seq}-{seq}"), TEXT("A"), 1, 1, TEXT("A-A")},
	    // A name that holds a token gets it filled by the later steps, never by its own.
	    {TEXT("{seq}"), TEXT("X{date}"), 1, 1, TEXT("X20260911")},
	    {TEXT("{seq}"), TEXT("X{seq}"), 1, 1, TEXT("X{seq}")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FOstraVideoOutputNaming::FormatOutputName(Case.Template, Case.Sequence, Case.Cut, Case.Version, Date),
		          Case.Expected)
		    << Case.Template;
	}
}

TEST(OutputNamingTest, TheNameNeverLeavesItsFolder)
{
	const FDateTime Date(2026, 9, 11);
	struct FCase
	{
		const TCHAR* Template;
		const TCHAR* Sequence;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
	    {TEXT("../../{seq}"), TEXT("A"), TEXT("____A")},
	    {TEXT("{seq}"), TEXT("..\\..\\Windows\\evil"), TEXT("____Windows_evil")},
	    {TEXT("C:/{seq}"), TEXT("A"), TEXT("C__A")},
	    {TEXT("{seq}"), TEXT("a<b>c:d\"e|f?g*h"), TEXT("a_b_c_d_e_f_g_h")},
	    {TEXT("{seq}\t{cut}"), TEXT("A"), TEXT("A_Cut1")},
	    {TEXT("...."), TEXT("A"), TEXT("__")},
	    {TEXT("v1.0_{seq}"), TEXT("A"), TEXT("v1.0_A")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Name = FOstraVideoOutputNaming::FormatOutputName(Case.Template, Case.Sequence, 1, 1, Date);
		EXPECT_EQ(Name, Case.Expected) << Case.Template;
		EXPECT_FALSE(Name.Contains(TEXT("/")) || Name.Contains(TEXT("\\")) || Name.Contains(TEXT("..")));
	}
}
