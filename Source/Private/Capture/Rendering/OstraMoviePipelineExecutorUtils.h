// The Movie Render Queue executor class that renders the plug-in's jobs, and the plug-in's own jobs in the
// editor's queue.

#pragma once

#include "CoreMinimal.h"

class UClass;
class UMoviePipelineExecutorJob;
class UMoviePipelineQueue;

/** Which Movie Render Queue executor renders the plug-in's jobs, and which queued jobs are the plug-in's. */
class FOstraMoviePipelineExecutorUtils
{
public:
	FOstraMoviePipelineExecutorUtils() = delete;

	/** The play-in-editor executor when its module is loaded, else the in-process executor; never null. */
	static UClass* ResolveExecutorClass();

	/** Adds a new job at the end of the queue and remembers it as the plug-in's; null without a queue. */
	static UMoviePipelineExecutorJob* AllocatePluginJob(UMoviePipelineQueue* Queue);

	/** Whether the plug-in placed the job: through AllocatePluginJob, or to render a sequence of its temporary folder.
	 */
	static bool IsPluginJob(const UMoviePipelineExecutorJob* Job);

	/** Takes a finished job of the plug-in out of the editor's queue, so that it never stands in another render's way.
	 */
	static void ReleasePluginJob(UMoviePipelineExecutorJob* Job);

	/**
	 * Deletes the plug-in's jobs from the queue so that the next one renders alone. A job that someone
	 * else placed there is the user's work: nothing is deleted, and false comes back with the message
	 * to show.
	 */
	static bool ClearPluginJobs(UMoviePipelineQueue* Queue, FString& OutError);

	/** The message shown when the queue holds jobs that the plug-in did not place. */
	static FString GetForeignJobsMessage();
};
