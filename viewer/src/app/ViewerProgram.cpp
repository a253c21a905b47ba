#include "app/ViewerProgram.h"

#include "app/ViewerApp.h"
#include "app/ViewerOptions.h"

#include <exception>
#include <iostream>
#include <memory>

namespace ostra::viewer
{
	int RunViewerProgram(int argc, const char* const* argv)
	{
		const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
		if (!parsed.options)
		{
			std::cerr << parsed.error << std::endl;
			std::cerr << kUsageText << std::endl;
			return 1;
		}
		try
		{
			auto app = std::make_unique<ViewerApp>(*parsed.options);
			app->Run();
			app.reset();
			return 0;
		}
		catch (const std::exception& e)
		{
			std::cerr << "[ostra_viewer] Fatal: " << e.what() << std::endl;
			return 1;
		}
	}
} // namespace ostra::viewer
