#include "Widgets/Colors/SColorPicker.h"

#include "Framework/Application/SlateApplication.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	TWeakPtr<SWindow> GOpenPickerWindow;

	int32 HexDigit(TCHAR Char)
	{
		if (Char >= TEXT('0') && Char <= TEXT('9'))
		{
			return Char - TEXT('0');
		}
		if (Char >= TEXT('a') && Char <= TEXT('f'))
		{
			return Char - TEXT('a') + 10;
		}
		if (Char >= TEXT('A') && Char <= TEXT('F'))
		{
			return Char - TEXT('A') + 10;
		}
		return -1;
	}

	/** "RRGGBB" or "RRGGBBAA", with or without "#"; false for anything else. */
	bool ParseHex(FString Text, FColor& Out)
	{
		Text.TrimStartAndEndInline();
		Text.RemoveFromStart(TEXT("#"));
		if (Text.Len() != 6 && Text.Len() != 8)
		{
			return false;
		}
		uint8 Bytes[4] = {0, 0, 0, 255};
		for (int32 Index = 0; Index < Text.Len() / 2; ++Index)
		{
			const int32 High = HexDigit(Text[Index * 2]);
			const int32 Low = HexDigit(Text[Index * 2 + 1]);
			if (High < 0 || Low < 0)
			{
				return false;
			}
			Bytes[Index] = static_cast<uint8>(High * 16 + Low);
		}
		Out = FColor(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
		return true;
	}
} // namespace

// clang-format off
void SColorPicker::Construct(const FArguments& InArgs)
{
	OldColor = InArgs._TargetColor.Get();
	NewColor = OldColor;
	bUseAlpha = InArgs._UseAlpha;
	ParentWindow = InArgs._ParentWindow;
	OnColorCommitted = InArgs._OnColorCommitted;
	OnCancelled = InArgs._OnColorPickerCancelled;

	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(8)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			[
				SNew(SColorBlock).Color_Lambda([this] { return OldColor; }).Size(FVector2D(60, 40))
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			[
				SNew(SColorBlock).Color_Lambda([this] { return NewColor; }).Size(FVector2D(60, 40))
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(8, 0, 8, 8)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(0, 0, 8, 0)
			[
				SNew(STextBlock).Text(FText::FromString(TEXT("Hex sRGB")))
			]
			+ SHorizontalBox::Slot()
			.FillWidth(1.f)
			[
				SNew(SEditableTextBox)
				.Text_Lambda([this] { return FText::FromString(GetHexText()); })
				.OnTextCommitted_Lambda([this](const FText& Text, ETextCommit::Type) { OnHexCommitted(Text); })
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(8, 0, 8, 8)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.Padding(0, 0, 8, 0)
			[
				SNew(SButton).Text(FText::FromString(TEXT("OK"))).OnClicked(this, &SColorPicker::OnOk)
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			[
				SNew(SButton).Text(FText::FromString(TEXT("Cancel"))).OnClicked(this, &SColorPicker::OnCancel)
			]
		]
	];
}
// clang-format on

void SColorPicker::SetNewColor(const FLinearColor& Color)
{
	NewColor = Color;
	if (!bUseAlpha)
	{
		NewColor.A = OldColor.A;
	}
}

FString SColorPicker::GetHexText() const
{
	const FColor Srgb = NewColor.ToFColorSRGB();
	return bUseAlpha ? FString::Printf(TEXT("%02X%02X%02X%02X"), Srgb.R, Srgb.G, Srgb.B, Srgb.A)
	                 : FString::Printf(TEXT("%02X%02X%02X"), Srgb.R, Srgb.G, Srgb.B);
}

void SColorPicker::OnHexCommitted(const FText& Text)
{
	FColor Srgb;
	if (ParseHex(Text.ToString(), Srgb))
	{
		FLinearColor Linear = FLinearColor::FromSRGBColor(Srgb);
		SetNewColor(Linear);
	}
}

FReply SColorPicker::OnOk()
{
	if (!bClosed)
	{
		bClosed = true;
		OnColorCommitted.ExecuteIfBound(NewColor);
		if (TSharedPtr<SWindow> Window = ParentWindow.Pin())
		{
			Window->RequestDestroyWindow();
		}
	}
	return FReply::Handled();
}

FReply SColorPicker::OnCancel()
{
	if (!bClosed)
	{
		bClosed = true;
		OnCancelled.ExecuteIfBound();
		if (TSharedPtr<SWindow> Window = ParentWindow.Pin())
		{
			Window->RequestDestroyWindow();
		}
	}
	return FReply::Handled();
}

bool OpenColorPicker(const FColorPickerArgs& Args)
{
	DestroyColorPicker();
	TSharedRef<SWindow> Window = SNew(SWindow)
	                                 .Title(FText::FromString(TEXT("Color Picker")))
	                                 .ClientSize(FVector2D(320, 160))
	                                 .SupportsMaximize(false)
	                                 .SupportsMinimize(false);
	Window->SetContent(SNew(SColorPicker)
	                       .TargetColor(Args.InitialColor)
	                       .UseAlpha(Args.bUseAlpha)
	                       .ParentWindow(Window)
	                       .OnColorCommitted(Args.OnColorCommitted)
	                       .OnColorPickerCancelled(Args.OnColorPickerCancelled));
	Window->SetOnWindowClosed(Args.OnColorPickerWindowClosed);
	GOpenPickerWindow = Window;
	FSlateApplication::Get().AddModalWindow(Window, Args.ParentWidget);
	return true;
}

void DestroyColorPicker()
{
	if (TSharedPtr<SWindow> Window = GOpenPickerWindow.Pin())
	{
		GOpenPickerWindow.Reset();
		Window->RequestDestroyWindow();
	}
}
