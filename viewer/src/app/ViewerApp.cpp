#include "app/ViewerApp.h"

#include "image/ImageView.h"
#include "model/ModelView.h"
#include "overlay/MarkerOverlay.h"
#include "overlay/MarkerToolbar.h"
#include "panorama/PanoramaView.h"
#include "panorama/TileGrid.h"
#include "render/HdrTarget.h"
#include "render/StrokeRenderer.h"
#include "render/ToneMapper.h"

#include <filesystem>
#include <iostream>

namespace ostra::viewer
{
	ViewerApp::ViewerApp(const ViewerOptions& opts) : options(opts)
	{
		// A throw from here would skip the destructor, so tear down whatever was started first.
		try
		{
			Init();
		}
		catch (...)
		{
			Shutdown();
			throw;
		}
	}

	ViewerApp::~ViewerApp()
	{
		Shutdown();
	}

	void ViewerApp::Init()
	{
		window.Open(options);
		ui.Init(window.Handle());

		std::error_code ec;
		if (!std::filesystem::exists(options.asset, ec))
		{
			errorText = "Asset file not found: " + options.asset;
		}
		else
		{
			CreateView();
		}
		if (!options.data.empty())
		{
			LoadNoteData();
		}
		window.Show();
	}

	void ViewerApp::CreateView()
	{
		try
		{
			switch (options.mode)
			{
			case ViewerMode::Panorama:
				panoramaView = std::make_unique<PanoramaView>(options.asset);
				if (!options.tiles.empty())
				{
					try
					{
						LoadTileGrid(*panoramaView, options.tiles, options.tileHash, options.tileFormat);
					}
					catch (const std::exception& e)
					{
						std::cerr
						    << "[ostra_viewer] Full-resolution panorama tiles unavailable, showing --asset instead: "
						    << e.what() << std::endl;
					}
				}
				hdrTarget = std::make_unique<HdrTarget>();
				toneMapper = std::make_unique<ToneMapper>();
				break;
			case ViewerMode::Model:
				modelView = std::make_unique<ModelView>(options.asset);
				break;
			case ViewerMode::Image:
				imageView = std::make_unique<ImageView>(options.asset);
				break;
			}
		}
		catch (const std::exception& e)
		{
			errorText = e.what();
		}
	}

	void ViewerApp::LoadNoteData()
	{
		AnnotationReadResult read = ReadAnnotationData(options.data);
		data = std::move(read.data);
		if (options.mode == ViewerMode::Model && modelView)
		{
			RescaleForModel(data, modelView->NormalisingScale(), modelView->NormalisingOffset());
		}
		markerOverlay = std::make_unique<MarkerOverlay>(data);
		markerToolbar = std::make_unique<MarkerToolbar>(data);
		strokeRenderer = std::make_unique<StrokeRenderer>(data, options.mode, kMarkerSphereRadius);
		if (!read.message.empty())
		{
			std::cerr << "[ostra_viewer] " << read.message << std::endl;
		}
		if (options.mode == ViewerMode::Panorama && panoramaView)
		{
			if (const auto direction = InitialViewDirection(data))
			{
				panoramaView->SetViewDirection(*direction);
			}
		}
	}

	void ViewerApp::Run()
	{
		while (!glfwWindowShouldClose(window.Handle()))
		{
			Step();
		}
	}

	void ViewerApp::Step()
	{
		glfwPollEvents();
		Frame();
	}

	void ViewerApp::Shutdown()
	{
		if (window.Handle())
		{
			glfwMakeContextCurrent(window.Handle());
		}
		imageView.reset();
		modelView.reset();
		strokeRenderer.reset();
		markerToolbar.reset();
		markerOverlay.reset();
		toneMapper.reset();
		hdrTarget.reset();
		panoramaView.reset();
		ui.Shutdown();
		window.Close();
	}
} // namespace ostra::viewer
