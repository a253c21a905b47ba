// Turns one service JSON object into one shared record: a project, an asset or a review note.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Core/OstraTypes.h"

/** The editor subsystem's readers of service records; static functions only, the object must be valid. */
class OSTRAPLUGIN_API FOstraRecordReaders
{
public:
	FOstraRecordReaders() = delete;

	/** A project from {"id", "name", "organisation_id"}. */
	static FOstraProject JsonToProject(const TSharedPtr<FJsonObject>& Object);

	/** An asset with its meta data URL and the latest version, thumbnail and project of its summary. */
	static FOstraAsset JsonToAsset(const TSharedPtr<FJsonObject>& Object);

	/** A note with its people, spatial members, version, stroke count and its whole JSON kept as text. */
	static FOstraNote JsonToNote(const TSharedPtr<FJsonObject>& Object);

	/** Number of stroke chains in an annotation's meta data. */
	static int32 CountStrokes(const TSharedPtr<FJsonObject>& MetaData);

	/** A note's view direction: meta_data "direction" itself (shared), or for an annotation its first point; else
	 * null. */
	static TSharedPtr<FJsonObject> ReadNoteDirection(const TSharedPtr<FJsonObject>& Issue);
};
