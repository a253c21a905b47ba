// Closes a block opened by Windows/AllowWindowsPlatformTypes.h; nothing to undo here.
