// The asset card row: cards per page for the width, paging, card texts and choosing the target.

#include "DashboardTestSupport.h"
#include "Projects/Widgets/SOstraAssetCardRow.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SOverlay.h"

using namespace OstraDashboardTest;

namespace
{
	class FAssetCardRowTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartSignedIn();
		}

		void SetAssets(const TArray<FOstraAsset>& Assets)
		{
			Subsystem->Assets = Assets;
			Subsystem->OnAssetsChanged.Broadcast();
		}

		static TArray<FOstraAsset> Numbered(int32 Count)
		{
			TArray<FOstraAsset> Assets;
			for (int32 Index = 1; Index <= Count; ++Index)
			{
				Assets.Add(MakeAsset(FString::Printf(TEXT("a%d"), Index), FString::Printf(TEXT("Asset %d"), Index)));
			}
			return Assets;
		}

		void Open(float Width)
		{
			Row = SNew(SOstraAssetCardRow);
			Slate = MakeUnique<FHostSlate>(Row.ToSharedRef(), FVector2D(Width, 600));
			Slate->Tick();
		}

		void Resize(float Width)
		{
			Slate->SetSize(FVector2D(Width, 600));
			Slate->Tick();
		}

		/** The names on the cards shown, left to right. */
		TArray<FString> Shown()
		{
			TArray<FString> Names;
			for (const FString& Text : Slate->GetAllTexts())
			{
				if (Text.StartsWith(TEXT("Asset ")) || Text.StartsWith(TEXT("Env")))
				{
					Names.Add(Text);
				}
			}
			return Names;
		}

		float ThumbnailHeight() { return Slate->GetRect(Slate->FindWidgets<SOverlay>()[0]).GetSize().Y; }

		FString Readout()
		{
			const TSharedPtr<STextBlock> Text = Slate->FindTextContaining(TEXT("SHOWING"));
			return Text.IsValid() ? Text->GetText().ToString() : FString();
		}

		bool IsEnabled(const TCHAR* Label) { return Slate->FindButtonWithText(Label)->IsEnabled(); }

		TSharedPtr<SOstraAssetCardRow> Row;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(FAssetCardRowTest, CardsPerPageFollowTheWidthWithHysteresis)
	{
		struct FCase
		{
			const TCHAR* Name;
			TArray<float> Widths;
			int32 Cards;
			float Thumbnail;
		};
		const FCase Cases[] = {
		    {TEXT("first frame at 1000"), {1000.f}, 4, 100.f},
		    {TEXT("growing from 1 short of the margin"), {300.f, 490.f}, 1, 196.f},
		    {TEXT("growing from 1 past the margin"), {300.f, 504.f}, 2, 100.8f},
		    {TEXT("shrinking from 2 short of the margin"), {504.f, 470.f}, 2, 94.f},
		    {TEXT("shrinking from 2 past the margin"), {504.f, 456.f}, 1, 182.4f},
		    {TEXT("a change of one unit"), {1000.f, 1001.f}, 4, 100.f},
		};
		for (const FCase& Case : Cases)
		{
			SetAssets(Numbered(10));
			Open(Case.Widths[0]);
			for (int32 Step = 1; Step < Case.Widths.Num(); ++Step)
			{
				Resize(Case.Widths[Step]);
			}
			EXPECT_EQ(Shown().Num(), Case.Cards) << Case.Name;
			EXPECT_NEAR(ThumbnailHeight(), Case.Thumbnail, 0.05f) << Case.Name;
		}
		SetAssets(Numbered(10));
		Open(1000.f);
		EXPECT_EQ(Readout(), TEXT("SHOWING 1\u20134 OF 10"));
		EXPECT_FALSE(IsEnabled(TEXT("\u2039  Prev")));
		EXPECT_TRUE(IsEnabled(TEXT("Next  \u203A")));
	}

	TEST_F(FAssetCardRowTest, PagesAndStaysOnTheLastPageWhenWidened)
	{
		SetAssets(Numbered(7));
		Open(760.f);
		EXPECT_EQ(Shown(), (TArray<FString>{TEXT("Asset 1"), TEXT("Asset 2"), TEXT("Asset 3")}));
		EXPECT_EQ(Readout(), TEXT("SHOWING 1\u20133 OF 7"));
		Slate->Click(Slate->FindButtonWithText(TEXT("Next  \u203A")).ToSharedRef());
		Slate->Click(Slate->FindButtonWithText(TEXT("Next  \u203A")).ToSharedRef());
		EXPECT_EQ(Readout(), TEXT("SHOWING 7\u20137 OF 7"));
		EXPECT_EQ(Shown(), (TArray<FString>{TEXT("Asset 7")}));
		EXPECT_FALSE(IsEnabled(TEXT("Next  \u203A")));
		Slate->Click(Slate->FindButtonWithText(TEXT("Next  \u203A")).ToSharedRef());
		EXPECT_EQ(Readout(), TEXT("SHOWING 7\u20137 OF 7"));
		Resize(984.f);
		EXPECT_EQ(Readout(), TEXT("SHOWING 5\u20137 OF 7"));
		Slate->Click(Slate->FindButtonWithText(TEXT("\u2039  Prev")).ToSharedRef());
		EXPECT_EQ(Readout(), TEXT("SHOWING 1\u20134 OF 7"));
	}

	TEST_F(FAssetCardRowTest, PagerHidesWhenEveryCardFits)
	{
		SetAssets(Numbered(4));
		Open(1000.f);
		EXPECT_EQ(Shown().Num(), 4);
		EXPECT_FALSE(Slate->FindTextContaining(TEXT("SHOWING")).IsValid());
		SetAssets({});
		EXPECT_EQ(Row->GetAssetCount(), 0);
		EXPECT_EQ(Shown().Num(), 0);
	}

	TEST_F(FAssetCardRowTest, NewAssetsAreFittedToTheMeasuredWidthAtOnce)
	{
		// The row is laid out before the first fetch answers, with nothing to show.
		Open(1000.f);
		SetAssets(Numbered(10));
		EXPECT_EQ(Shown().Num(), 4);
		EXPECT_NEAR(ThumbnailHeight(), 100.f, 0.05f);
		EXPECT_EQ(Readout(), TEXT("SHOWING 1\u20134 OF 10"));
	}

	TEST_F(FAssetCardRowTest, ShowsOnlyEnvironmentAssets)
	{
		SetAssets(
		    {MakeAsset(TEXT("e1"), TEXT("Env lower")), MakeAsset(TEXT("e2"), TEXT("Env upper"), TEXT("ENVIRONMENT")),
		     MakeAsset(TEXT("m"), TEXT("Model"), TEXT("model")), MakeAsset(TEXT("i"), TEXT("Image"), TEXT("image")),
		     MakeAsset(TEXT("v"), TEXT("Video"), TEXT("video"))});
		Open(1000.f);
		EXPECT_EQ(Shown(), (TArray<FString>{TEXT("Env lower"), TEXT("Env upper")}));
		EXPECT_EQ(Row->GetAssetCount(), 2);
	}

	TEST_F(FAssetCardRowTest, MetaLineShowsRendersAndTheDayOfTheLastChange)
	{
		struct FCase
		{
			int32 Versions;
			const TCHAR* Modified;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
		    {0, TEXT("2025-03-07T10:00:00Z"), TEXT("0 renders")},
		    {3, TEXT("2025-03-07T10:00:00Z"), TEXT("3 renders \u00B7 Mar 7")},
		    {3, TEXT("last Tuesday"), TEXT("3 renders")},
		    {1234, TEXT("2025-12-25T00:00:00Z"), TEXT("1,234 renders \u00B7 Dec 25")},
		};
		for (const FCase& Case : Cases)
		{
			SetAssets({MakeAsset(TEXT("a1"), TEXT("Asset 1"), TEXT("environment"), Case.Versions, Case.Modified)});
			Open(400.f);
			EXPECT_TRUE(Slate->FindText(Case.Expected).IsValid()) << Case.Expected;
		}
	}

	TEST_F(FAssetCardRowTest, ClickingACardMakesItTheTarget)
	{
		SetAssets(Numbered(7));
		Open(760.f);
		TArray<FString> Status;
		Subsystem->OnStatus.AddLambda([&](FString Line) { Status.Add(Line); });
		Slate->Click(Slate->FindButtonWithText(TEXT("Next  \u203A")).ToSharedRef());
		ASSERT_TRUE(Slate->ClickText(TEXT("Asset 5")));
		EXPECT_EQ(Subsystem->ActiveAsset.Id, TEXT("a5"));
		EXPECT_EQ(Status, (TArray<FString>{TEXT("Asset Changed - Asset 5.")}));
		EXPECT_EQ(Readout(), TEXT("SHOWING 1\u20133 OF 7")) << "the asset event rebuilds the row on its first page";

		// The target on another page: no card shows it until the user pages there.
		EXPECT_FALSE(Slate->FindText(TEXT("TARGET")).IsValid());
		Subsystem->ActiveAsset.Id = TEXT("A2");
		Slate->MouseMove(FVector2D(759, 599));
		EXPECT_EQ(
		    Slate->GetAllTexts().FilterByPredicate([](const FString& Text) { return Text == TEXT("TARGET"); }).Num(), 1)
		    << "ids match ignoring case";
		// Down the middle of a card, the first painted rows are its frame: two accent rows for the
		// target, one grey row for another card.
		const FHostSlateImage Painted = Slate->Paint();
		const auto FrameRows = [&](const TCHAR* Name)
		{
			const FSlateRect Card = Slate->GetRect(Slate->FindButtonWithText(Name).ToSharedRef());
			const int32 X = int32((Card.Left + Card.Right) / 2);
			int32 Y = int32(Card.Top);
			while (Y < int32(Card.Bottom) && Painted.GetPixel(X, Y) == FColor(0, 0, 0, 255))
			{
				++Y;
			}
			return TArray<FColor>{Painted.GetPixel(X, Y), Painted.GetPixel(X, Y + 1), Painted.GetPixel(X, Y + 2)};
		};
		const TArray<FColor> Target = FrameRows(TEXT("Asset 2"));
		EXPECT_TRUE(PixelNear(Target[0], Srgb(0xE0, 0x4A, 0x1E)));
		EXPECT_TRUE(PixelNear(Target[1], Srgb(0xE0, 0x4A, 0x1E)));
		EXPECT_TRUE(PixelNear(Target[2], Srgb(0x10, 0x10, 0x10))) << "then the thumbnail box";
		const TArray<FColor> Other = FrameRows(TEXT("Asset 1"));
		EXPECT_TRUE(PixelNear(Other[0], Srgb(0x3F, 0x3E, 0x3C)));
		EXPECT_TRUE(PixelNear(Other[1], Srgb(0x10, 0x10, 0x10)));
	}
} // namespace
