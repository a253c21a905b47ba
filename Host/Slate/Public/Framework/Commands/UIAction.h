#pragma once

#include "CoreMinimal.h"

/** Runs a menu or toolbar action. */
DECLARE_DELEGATE(FExecuteAction);
/** Says whether an action can run now. */
DECLARE_DELEGATE_RetVal(bool, FCanExecuteAction);
/** Says whether a toggle action is checked. */
DECLARE_DELEGATE_RetVal(bool, FIsActionChecked);

/** What a menu entry or toolbar button does when chosen. */
struct FUIAction
{
	FUIAction() = default;
	FUIAction(FExecuteAction InExecuteAction) : ExecuteAction(InExecuteAction) {}
	FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction)
	    : ExecuteAction(InExecuteAction), CanExecuteAction(InCanExecuteAction)
	{
	}

	/** Whether the action can run: its condition holds, or it has none. */
	bool CanExecute() const { return !CanExecuteAction.IsBound() || CanExecuteAction.Execute(); }
	/** Runs the action when it can run; returns whether it ran. */
	bool Execute() const
	{
		if (!CanExecute())
		{
			return false;
		}
		return ExecuteAction.ExecuteIfBound();
	}
	bool IsBound() const { return ExecuteAction.IsBound(); }

	FExecuteAction ExecuteAction;
	FCanExecuteAction CanExecuteAction;
	FIsActionChecked GetActionCheckState;
};
